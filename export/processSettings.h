#pragma once

// What the programs set for their whole process, once, first thing in
// main; the core itself changes no process-wide setting.
//
// - glibc's threshold for mapping blocks stays at 128 KB. In the writer's
//   constant-memory mode every sheet has an array of 16,384 cell pointers
//   (128 KB), of which it uses the first few. glibc takes a block of that
//   size from fresh pages, which cost no memory until touched, only while
//   the threshold stays at 128 KB; by default it raises the threshold once
//   a larger mapped block is freed (as the loader's buffer of the file is),
//   and from then on each array is cleared in the heap and held whole.
//   Kept at 128 KB, a sheet costs the writer about 14 KB instead of 140 KB
//   (the district's students export peaks at 217 instead of 475 MB).
// - The soft limit on open files (RLIMIT_NOFILE) is raised to the hard
//   limit: the writer keeps a temporary file open for each sheet until the
//   save (exportSheets.h).
void setUpProcess();

// SIGINT and SIGTERM remove the folder of a save in progress, then do what
// they would have done. A signal ignored when the program started (as
// SIGINT of a job started in the background) stays ignored.
void removeUnfinishedSavesOnStop();
