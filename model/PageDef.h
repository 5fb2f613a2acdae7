#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "model/ModelDefs.h"

class TMemIniFile;
class TtwDataset;

// One page of a sheet definition (a row of pages): its title, station style, background picture (stored as JPEG)
// and score and grade lists. An entry of the lists is a plain text, which counts for response 0, or a response
// number, "___" and a text, which counts for that response.
class TPageDef final
{
public:
    explicit TPageDef(int sheetId = 0, int pageNo = 0);
    TPageDef(const TPageDef&) = delete;
    TPageDef& operator=(const TPageDef&) = delete;

    void Assign(const TPageDef& source);
    // Ids, number, title and style equal, the same picture and the four lists equal entry by entry.
    bool Compare(const TPageDef& other) const;
    // Empties the four lists and the picture.
    void Clear();
    // Puts the texts of the source's entries for the response into target (emptied first; may be null): entries
    // "n___text" for response n, plain entries for response 0; an empty text is not added. True when some entry
    // counts for the response.
    static bool GetScores(const QStringList& source, QStringList* target, int responseNo);
    static bool HasScores(const QStringList& source, int responseNo);

    // Legacy definitions: page fNumber's title, style, picture file and score and grade sections of the ini.
    void LoadHeader(const TMemIniFile& ini);
    // Legacy definitions: the picture from its file, or none when the file is missing; raises EConvertError when
    // the file cannot be read as a picture.
    void LoadFromFile();
    // Reads the current row of pages; raises EConvertError when the stored picture is not a JPEG image.
    void LoadFromDatabase(TtwDataset& dataset);
    // Writes the page as its row of pages on the connection (a negative id draws a new one). The picture is
    // stored as JPEG; a page without a picture leaves the stored one as it is.
    void SaveToDatabase(const QString& connectionName);

    int fPageID = -1;
    int fSheetID = 0;
    // 0 for the definition's general page; 1, 2... for the station pages of a legacy definition.
    int fNumber = 0;
    QString fTitle;
    TOSCEStnStyle fStyle = ossInteractive;
    QImage fImage;
    // Legacy definitions: the picture's file and the definition's folder.
    QString fImageFileName;
    QString fFolderName;
    QStringList fScoreList;
    QStringList fScoreText;
    QStringList fGradeList;
    QStringList fGradeText;
};
