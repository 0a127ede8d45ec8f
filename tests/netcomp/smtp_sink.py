#!/usr/bin/python3
"""A mail sink on 127.0.0.1 for the SMTP client tests.

Usage: smtp_sink.py FOLDER. Prints the port clients connect to on the first line of its
output. In front of the SMTP server sits a relay that appends every byte a client sends to
FOLDER/wire.log. Each accepted message N (from 1) is kept as FOLDER/N.envelope (the sender,
then one recipient a line), FOLDER/N.eml (the data as received), FOLDER/N.subject and
FOLDER/N.body (decoded by Python's mail parser), FOLDER/N.date (the Date header read back, or
"invalid"), each file whole when it shows and the envelope last. An empty recipient is refused with 501, as mail servers do, and recipients whose
address starts with "refused" with 550. The server
offers AUTH, so a client that logs in when it can would show it on the wire.
"""
import asyncio
import email
import email.policy
import email.utils
import os
import sys

from aiosmtpd.smtp import SMTP, AuthResult

folder = sys.argv[1]


class Sink:
    def __init__(self):
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in ("", "<>"):
            return "501 5.1.3 Bad recipient address syntax"
        if address.lower().startswith("refused"):
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(folder, str(self.count))
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        try:
            date = email.utils.parsedate_to_datetime(str(message["date"])).isoformat()
        except (TypeError, ValueError):
            date = "invalid"
        keep(base + ".eml", envelope.original_content)
        keep(base + ".subject", str(message["subject"]).encode("utf-8"))
        keep(base + ".body", message.get_content().encode("utf-8"))
        keep(base + ".date", date.encode("utf-8"))
        # The envelope last: the tests wait for it, and then every file of the message is whole.
        keep(base + ".envelope",
             ("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n").encode("utf-8"))
        return "250 Message accepted for delivery"


def keep(path, data):
    """Writes a file that a reader never sees half written."""
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def refuse_login(server, session, envelope, mechanism, auth_data):
    return AuthResult(success=False)


async def relay(reader, writer, upstream_port, wire):
    up_reader, up_writer = await asyncio.open_connection("127.0.0.1", upstream_port)

    async def pipe(source, target, log):
        try:
            while data := await source.read(65536):
                if log:
                    wire.write(data)
                target.write(data)
                await target.drain()
        except (ConnectionError, asyncio.CancelledError):
            pass
        finally:
            target.close()

    await asyncio.gather(pipe(reader, up_writer, True), pipe(up_reader, writer, False))


async def main():
    loop = asyncio.get_running_loop()
    sink = Sink()
    smtp = await loop.create_server(
        lambda: SMTP(sink, auth_require_tls=False, authenticator=refuse_login,
                     enable_SMTPUTF8=False, hostname="sink.test"),
        "127.0.0.1", 0)
    upstream_port = smtp.sockets[0].getsockname()[1]
    wire = open(os.path.join(folder, "wire.log"), "ab", buffering=0)
    front = await asyncio.start_server(
        lambda r, w: relay(r, w, upstream_port, wire), "127.0.0.1", 0)
    print(front.sockets[0].getsockname()[1], flush=True)
    await asyncio.Event().wait()


asyncio.run(main())
