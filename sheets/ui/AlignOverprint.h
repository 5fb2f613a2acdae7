#pragma once

class QWidget;
class TOverprintPrint;

// Runs the alignment dialog for the engine and its overprint sheet; true when it ended with OK, which wrote the
// store.
// Raises EOvpErr "Unsuccesful attempt to align overprinting" when the engine has no report system or sheet.
bool AlignOverprint(TOverprintPrint& engine, QWidget* parent = nullptr);
