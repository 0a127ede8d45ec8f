// The C interface between the dial-up component and a remote-access library, which the
// component loads by name at run time and whose functions it looks up by name. Every
// function returns 0 on success or a remote-access error number. A library reports dial
// progress through the notifier given to RasDialA, from any thread, and makes no further
// call for a connection once RasHangUpA for it has returned or its dial has ended.
#pragma once

#include <cstdint>

extern "C" {

typedef std::uintptr_t RasConnHandle;

enum : std::uint32_t {
    kRasMaxEntryName = 256,
    kRasMaxPhoneNumber = 128,
    kRasMaxUserName = 256,
    kRasMaxPassword = 256,
    kRasMaxDomain = 15,
    kRasMaxIpAddress = 15,
    // The buffer was too small; the size argument now holds the size needed.
    kRasErrorBufferTooSmall = 603,
    kRasProjectionPppIp = 0x8021,
    // Connection states reported to the notifier.
    kRasOpenPort = 0,
    kRasConnectDevice = 2,
    kRasDeviceConnected = 3,
    kRasAllDevicesConnected = 4,
    kRasAuthenticate = 5,
    kRasAuthenticated = 14,
    kRasStartAuthentication = 19,
    kRasLogonNetwork = 21,
    kRasConnected = 0x2000,
};

// Each record starts with its own size, which the caller fills in.
struct RasEntryNameRecord {
    std::uint32_t size;
    char entryName[kRasMaxEntryName + 1];
};

struct RasConnRecord {
    std::uint32_t size;
    RasConnHandle handle;
    char entryName[kRasMaxEntryName + 1];
};

struct RasPppIpRecord {
    std::uint32_t size;
    std::uint32_t error;
    char ipAddress[kRasMaxIpAddress + 1];
};

struct RasDialParamsRecord {
    std::uint32_t size;
    char entryName[kRasMaxEntryName + 1];
    char phoneNumber[kRasMaxPhoneNumber + 1];
    char callbackNumber[kRasMaxPhoneNumber + 1];
    char userName[kRasMaxUserName + 1];
    char password[kRasMaxPassword + 1];
    char domain[kRasMaxDomain + 1];
};

typedef void (*RasNotifier)(void* context, std::uint32_t state, std::uint32_t error);

// phoneBook null = the default phone book. bufferSize is in bytes.
typedef std::uint32_t (*RasEnumEntriesFn)(const char* reserved, const char* phoneBook,
                                          RasEntryNameRecord* entries, std::uint32_t* bufferSize,
                                          std::uint32_t* count);
typedef std::uint32_t (*RasEnumConnectionsFn)(RasConnRecord* connections, std::uint32_t* bufferSize,
                                              std::uint32_t* count);
typedef std::uint32_t (*RasGetProjectionInfoFn)(RasConnHandle connection, std::uint32_t projection,
                                                void* info, std::uint32_t* size);
typedef std::uint32_t (*RasGetEntryDialParamsFn)(const char* phoneBook, RasDialParamsRecord* params,
                                                 std::int32_t* passwordSaved);
typedef std::uint32_t (*RasSetEntryDialParamsFn)(const char* phoneBook, RasDialParamsRecord* params,
                                                 std::int32_t removePassword);
typedef std::uint32_t (*RasDialFn)(const void* extensions, const char* phoneBook,
                                   RasDialParamsRecord* params, RasNotifier notifier, void* context,
                                   RasConnHandle* connection);
typedef std::uint32_t (*RasHangUpFn)(RasConnHandle connection);
typedef std::uint32_t (*RasGetErrorStringFn)(std::uint32_t error, char* buffer, std::uint32_t size);
// The library's own text under a number; the length copied, 0 when it has none.
typedef int (*LoadStringFn)(std::uint32_t id, char* buffer, int size);
}
