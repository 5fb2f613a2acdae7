#pragma once

#include "sheets/StnLayoutPrompts.h"

class TfrmBase;

// The layout window's prompts as the program shows them: the rich-text editor dialog, the number input of the
// window, message boxes, and the Borders and Scores dialogs, all modal over the window.
class TStnLayoutDialogs final : public IStnLayoutPrompts
{
public:
    explicit TStnLayoutDialogs(TfrmBase& window);

    bool EditText(const QString& caption, QByteArray& text, const QFont& font) override;
    bool InputNumber(const QString& caption, const QString& prompt, int& value) override;
    void Warning(const QString& text) override;
    bool EditBorders(TBorder& style, TBorderLine& line, TBorderLineWidth& width) override;
    bool EditItemScores(TStnItemScores& scores) override;
    bool EditResponseScores(const TStnResponseScores& request) override;

private:
    TfrmBase& FWindow;
};
