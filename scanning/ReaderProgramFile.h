#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class TDecode;

// The reader programs made from a decode (".scn" forms, ".aur" programs) are kept in files so that a later link
// sends them without converting again.

// The program file of the decode: the decode file's name with the extension; a name without a folder goes to the
// shared data folder. A decode without a file (its lines come from the sheet definition) is kept in the shared
// data folder under its name and a hash of its lines and of variant (the reader settings the program depends on),
// so a changed decode gets a program of its own.
QString ReaderProgramFileName(const TDecode& decode, const QString& extension, const QByteArray& variant = {});
// True when the decode's lines can be had: they came from the sheet definition, or the decode file exists.
bool DecodeSourceExists(const TDecode& decode);
// Writes the lines, each ended by CR LF, whole or not at all; raises EScannerError naming the file when it cannot.
void WriteReaderProgram(const QString& fileName, const QList<QByteArray>& lines);
// The lines of a program file without their line ends; raises EScannerError when it cannot be read.
QList<QByteArray> ReadReaderProgram(const QString& fileName);
// "Decode File '" + the program file + "'not found." with OK and Help.
void ShowDecodeFileNotFound(const QString& programFileName);
