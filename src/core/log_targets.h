#pragma once

// Adds the targets that log.ini and log\*.ini describe, one a section:
//
//   [audit]
//   Target=file                  file, console or udp
//   Path=log\audit-{date}.log    for a file; {date} and {terminal} are filled in
//   Address=10.0.0.9             for udp, with Port
//   ALL=1                        the level of every class that is not named
//   CONTROL=2
//
// A target that cannot be set up is reported and left out.
void LoadLogTargets();
