// The fixed program identifiers by which the instances of each program find each other. They
// name lock files and sockets, so they never change between builds, and the two differ so that
// the organizer and the floater run side by side.
#pragma once

namespace desktop {

inline constexpr char kOrganizerProgramID[] = "QKVRMTBNHE";
inline constexpr char kFloaterProgramID[] = "WDSLGJPCXA";

}  // namespace desktop
