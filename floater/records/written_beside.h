// What the floater tells the user after a write that went beside the database instead of
// into it (another program had replaced the file meanwhile): where it went, and that the
// organizer does not show it there.
#pragma once

namespace floater {

class FloaterDocuments;

// Tells it once the running handler has returned; nothing when the last write went into the
// database.
void ReportWrittenBeside(const FloaterDocuments& documents);

}  // namespace floater
