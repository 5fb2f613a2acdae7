#pragma once

// The resident memory of the benchmark program, measured in its own process: a benchmark whose goal is memory
// reports the peak that its runs reached (ResetPeakResident before them, PeakResidentMegabytes after), or what stays
// resident after them (ResidentMegabytes).

// Hands the memory freed before back to the system and makes the resident memory of now the peak.
void ResetPeakResident();
// The peak resident memory since the start or the last reset, in megabytes (2^20 bytes); 0 when it cannot be read.
double PeakResidentMegabytes();
// The resident memory of now, in megabytes; 0 when it cannot be read.
double ResidentMegabytes();
