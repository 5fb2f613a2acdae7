#pragma once

// The result of a scan run: the loop gives seNoError, seNoResponse, seNoDecode or seNoSheet, and a reader model
// without a driver gives seNoScanner.
enum TScanErrorCode
{
    seNoError,
    seNoResponse, // the port or the reader failed
    seNoParams,
    seNoDecode,
    seNoSheet,
    seNoScanner,
    seDataFileError
};

// The port and speed a port search found.
struct TDetectedPort
{
    int Port = 0;
    int Baud = 0;
};
