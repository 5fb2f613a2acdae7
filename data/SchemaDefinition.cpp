/*
 * Holds the database schema as constant data and answers questions about it. Small constexpr
 * builders describe single columns, which are gathered into column arrays; the statistics tables
 * join theirs from shared groups. AllTables ties a table name to its columns, indexes and primary
 * key through spans, so the arrays are referred to and not copied. FindTable and FindColumn search
 * that list without regard to case, and ColumnWidth and CutToWidth build on them, so a text limit
 * comes from the same description as the column itself. Nothing here changes after start-up.
 */
#include "data/SchemaDefinition.h"

#include <algorithm>
#include <array>

namespace Schema
{
    namespace
    {
        using enum TColumnType;

        // Sets the name and the type alone; the other members keep the defaults TColumnDef gives
        // them. A further rule is added by wrapping the result, as in NotNull(Int("version")). The
        // name is kept as a pointer and not copied, so the builders are to be given string
        // literals.
        constexpr TColumnDef Int(const char* name)
        {
            return {.Name = name, .Type = ctInteger};
        }

        // A type apart from ctInteger, so the two do not mix within one logical key: osce.language
        // is built with Small, while osceit.language and osceresp.language are built with Int.
        constexpr TColumnDef Small(const char* name)
        {
            return {.Name = name, .Type = ctSmallInt};
        }

        constexpr TColumnDef Flt(const char* name)
        {
            return {.Name = name, .Type = ctFloat};
        }

        // The one builder that takes a width, since ColumnWidth reports a limit for ctText alone.
        // The width also feeds CutToWidth: with Txt("bank", 8), text for that column is cut after
        // its eighth character. A width of 0 would be read there as no limit.
        constexpr TColumnDef Txt(const char* name, int width)
        {
            return {.Name = name, .Type = ctText, .Width = width};
        }

        // Text without a width: ColumnWidth answers 0 for it and CutToWidth hands the text back
        // whole. Use it in place of Txt where cutting would lose content.
        constexpr TColumnDef Memo(const char* name)
        {
            return {.Name = name, .Type = ctLongText};
        }

        // Holds text, yet IsBinary answers true for it as it does for a blob. Changing a column
        // between Rich and Memo therefore changes how callers of IsBinary treat its values, not
        // just its declared type.
        constexpr TColumnDef Rich(const char* name)
        {
            return {.Name = name, .Type = ctRichText};
        }

        constexpr TColumnDef Blob(const char* name)
        {
            return {.Name = name, .Type = ctBlob};
        }

        constexpr TColumnDef Date(const char* name)
        {
            return {.Name = name, .Type = ctDateTime};
        }

        // Columns built with this are separate from the Txt(..., 1) columns that hold a single
        // character: they have another type and ColumnWidth reports 0 for them. A default is still
        // written as text, as in Default(Bit("trackright"), "1").
        constexpr TColumnDef Bit(const char* name)
        {
            return {.Name = name, .Type = ctBit};
        }

        // Sets NotNull itself, so an identity column needs no NotNull around it. The id columns of
        // sheets, extrafields, customreports, areas and pages are not built with this: they are
        // required integers whose value the program supplies.
        constexpr TColumnDef Identity(const char* name)
        {
            return {.Name = name, .Type = ctInteger, .NotNull = true, .Identity = true};
        }

        // Takes the column by value, marks that copy and returns it, which lets the builders be
        // nested in a constant expression. NotNull and Default set different members, so their
        // order does not matter: NotNull(Default(Int("status"), "0")) ends up both required and
        // defaulted.
        constexpr TColumnDef NotNull(TColumnDef column)
        {
            column.NotNull = true;
            return column;
        }

        // The default is text whatever the column's type, as in "0" for an integer or a bit and
        // "now" for the date in the version table. It does not make the column required:
        // admin.LoginCount has a default and may still be set to null explicitly.
        constexpr TColumnDef Default(TColumnDef column, const char* value)
        {
            column.Default = value;
            return column;
        }

        // One column list of several, in their order.
        template <std::size_t... Count>
        constexpr std::array<TColumnDef, (Count + ...)> Join(const std::array<TColumnDef, Count>&... parts)
        {
            // The size is the sum of the parts' sizes, worked out at compile time: the four parts
            // of EmStColumns have 5, 2, 3 and 3 columns, which gives an array of 13. The empty
            // braces give each element a value before the copies overwrite it.
            std::array<TColumnDef, (Count + ...)> columns {};
            // std::copy returns the position after the last element it wrote, and next takes that
            // value, so each part starts where the one before it ended. The fold over the comma
            // operator runs from left to right, which is what keeps the columns in the order of
            // the arguments.
            auto next = columns.begin();
            ((next = std::copy(parts.begin(), parts.end(), next)), ...);
            return columns;
        }

        // The bank of a bank copy; NULL for an examination copy. Renaming or deleting a bank carries through.
        constexpr TColumnDef BankKey()
        {
            // The width has to stay that of banks.filename, which is 8 as well, because the two
            // hold the same value. The column is left nullable on purpose of the rule above: a
            // required column could not hold the NULL of an examination copy.
            TColumnDef column = Txt("bank", 8);
            // The target is written as table, dot, column. A referenced column has to be unique in
            // its table, which UQ_banks_filename provides, so that index cannot be dropped or made
            // non-unique while this reference stands.
            column.References = "banks.filename";
            return column;
        }

        // Each table's columns, in the order of the original release followed by those later steps added.

        constexpr std::array VersionColumns {Identity("id"),
                                             NotNull(Default(Date("date"), "now")),
                                             NotNull(Txt("module", 32)),
                                             NotNull(Int("version")),
                                             Txt("installed", 255)};
        // An index lists its columns in one string, separated by commas without spaces, and the
        // last member says whether it is unique. Here a module may have rows for versions 3 and 4,
        // but a second row for version 3 is refused. Both columns are required, so nulls cannot
        // get round the rule.
        constexpr std::array VersionIndexes {TIndexDef {"UQ_version", "module,version", true}};

        // The permission columns are plain bits without NotNull or a default, so a row inserted
        // without them holds null there and not 0, and a reader has to handle three states.
        // LoginCount differs: its default makes it start at 0 when an insert leaves it out.
        constexpr std::array AdminColumns {NotNull(Txt("UserName", 20)),
                                           // Wide enough for a salted hash with its scheme, iteration count and salt.
                                           Txt("Password", 255),
                                           Small("Level"),
                                           Txt("Description", 50),
                                           Small("Status"),
                                           Txt("ChangedBy", 50),
                                           Date("ChangedDate"),
                                           Small("ExpiryCycle"),
                                           Date("ExpiryDate"),
                                           Bit("EditUser"),
                                           Bit("CreateBank"),
                                           Bit("ViewBank"),
                                           Bit("ModifyBank"),
                                           Bit("DeleteBank"),
                                           Bit("CreateQn"),
                                           Bit("ViewQn"),
                                           Bit("ModifyQn"),
                                           Bit("DeleteQn"),
                                           Bit("CreateExam"),
                                           Bit("ViewExam"),
                                           Bit("ModifyExam"),
                                           Bit("DeleteExam"),
                                           Bit("Master"),
                                           Default(Small("LoginCount"), "0"),
                                           Memo("configuration"),
                                           Bit("Backup")};
        // One row per user: a second account of the same name (in any case) would make log-on ambiguous.
        constexpr std::array AdminIndexes {TIndexDef {"UQ_admin_username", "UserName", true}};

        // UserName is long text here but 20 characters wide in admin, so CutToWidth shortens a
        // name for one table and leaves it whole for the other. BankName has the width of
        // banks.filename but carries no reference, so an audit row does not depend on the bank
        // still being there. The identity column stands last in this table, so do not take the
        // first column to be the id.
        constexpr std::array AuditColumns {Date("DateTime"),
                                           Memo("UserName"),
                                           Memo("Comment"),
                                           Int("ExamNo"),
                                           Txt("BankName", 8),
                                           Identity("Id")};
        // Neither index is unique, since many audit rows may name the same examination or the same
        // bank. They are two single-column indexes and not one over both, because an index led by
        // ExamNo does not help a search by BankName alone.
        constexpr std::array AuditIndexes {TIndexDef {"IDX_audit_examno", "ExamNo", false},
                                           TIndexDef {"IDX_audit_bankname", "BankName", false}};

        // The table is listed without indexes or a primary key, so the schema itself does not keep
        // Record unique. Code that expects one row per number has to see to that when it writes.
        constexpr std::array ConfigColumns {Int("Record"), Memo("Configuration")};

        // The three parts of the key are limited to 255 characters while the value is long text
        // without a limit. If the parts are passed through CutToWidth, two keys that differ only
        // after character 255 become the same key and meet in the unique index below.
        constexpr std::array UserConfigColumns {Txt("configroot", 255),
                                                Txt("configsection", 255),
                                                Txt("configkey", 255),
                                                Memo("configvalue")};
        // One row per key, so that two programs adding the same key at once leave one row.
        constexpr std::array UserConfigIndexes {
            TIndexDef {"UQ_userconfig", "configroot,configsection,configkey", true}};

        // UserName has the same width as admin.UserName, so a name that fits there fits here.
        // Login and Logout are both nullable, so a row can be written with the first and have the
        // second filled in later. No key is declared, and one user may have many rows.
        constexpr std::array LoginColumns {Txt("WindowsName", 20),
                                           Txt("ComputerName", 20),
                                           Txt("UserName", 20),
                                           Date("Login"),
                                           Date("Logout"),
                                           Memo("Configuration")};

        // An examination is picked by examno and version together, not by examno alone. The
        // Txt(..., 1) columns are text and not bits: CutToWidth keeps the first character of
        // whatever is meant for them, so "Yes" becomes "Y". Several later tables hold shorter
        // copies of columns found here, so check their widths as well when changing one.
        constexpr std::array ExamsColumns {Int("examno"),
                                           Int("version"),
                                           Txt("examname", 250),
                                           Date("examdate"),
                                           Date("lastdate"),
                                           Date("firsttime"),
                                           Date("lasttime"),
                                           Memo("description"),
                                           Txt("directory", 250),
                                           Memo("rubric"),
                                           Small("style"),
                                           Small("status"),
                                           Int("examduration"),
                                           Memo("configuration"),
                                           Int("qnduration"),
                                           Txt("oneattexam", 1),
                                           Txt("oneattqn", 1),
                                           Txt("qnorder", 1),
                                           Txt("itemorder", 1),
                                           Txt("qnnavig", 1),
                                           Txt("sacat", 1),
                                           Date("createdate"),
                                           Txt("createdby", 50),
                                           Date("changedate"),
                                           Txt("changedby", 50),
                                           Txt("audit", 1),
                                           Txt("auditlog", 250),
                                           Txt("keepold", 1),
                                           Int("startqn"),
                                           Small("qnnostyle"),
                                           Txt("qnsep", 10),
                                           Small("itemnostyle"),
                                           Txt("itemsep", 10),
                                           Txt("feedback", 1),
                                           Small("webexstyle"),
                                           Txt("ignoredates", 1),
                                           Small("noofquestions"),
                                           Small("noofvalidation"),
                                           Small("validationstart"),
                                           Txt("examweek", 50),
                                           Small("inuse"),
                                           Txt("frozen", 1),
                                           Txt("scanned", 1),
                                           Txt("sheetdef", 100),
                                           Txt("clientdef", 100),
                                           Flt("maxscore"),
                                           Flt("lowweight"),
                                           Flt("highweight"),
                                           Small("hborder"),
                                           Small("qborder"),
                                           Small("rborder"),
                                           Small("rline"),
                                           Small("rwidth"),
                                           Txt("respscore", 250),
                                           Txt("resptext", 250),
                                           Txt("respprint", 1),
                                           Txt("stationscore", 250),
                                           Txt("stationtext", 250),
                                           Txt("stationprint", 1),
                                           Txt("gradescore", 250),
                                           Txt("gradetext", 250),
                                           Txt("gradeprint", 1),
                                           Flt("qnmaxscore"),
                                           Flt("qnweightedscore"),
                                           Flt("qnpassmark"),
                                           Flt("stnmaxscore"),
                                           Flt("stnbonusscore"),
                                           Flt("stnweighted"),
                                           Flt("stnpassmark"),
                                           Txt("examscore", 250),
                                           Txt("examtext", 250),
                                           Txt("importancescore", 250),
                                           Txt("importancetext", 250),
                                           Small("importancedefault"),
                                           Flt("stnpredicted"),
                                           Txt("stnpassmarkusesgrade", 1),
                                           Small("bnexamno"),
                                           Flt("passmark"),
                                           Small("passmarkmethod"),
                                           Small("passmarkscore"),
                                           Flt("passmarkvalue"),
                                           Small("passmarksingle"),
                                           Small("passmarkdouble"),
                                           Txt("newstyle", 1),
                                           Flt("borderlinerating")};
        // Examination numbers are drawn as the largest plus one; the unique key catches two users drawing at once.
        constexpr std::array ExamsIndexes {TIndexDef {"IDX_exams", "examno,version", true}};

        // Describes the table that AllTables marks as retired. TableNames leaves it out, but
        // FindTable and FindColumn still find it, so the description has to stay right for as long
        // as the entry is there. Its subtest is 100 wide, against 40 in examqn and examitem.
        constexpr std::array ExamSubtestColumns {NotNull(Int("examno")),
                                                 NotNull(Int("exqnno")),
                                                 NotNull(Txt("subtest", 100))};

        // Shared by cands and examiners, so a column added, removed or widened here changes both
        // tables at once. If one of them needs a column of its own, it needs its own array. The
        // printed bit starts at 0 when an insert leaves it out.
        constexpr std::array PersonColumns {Identity("id"),
                                            Int("examno"),
                                            Int("version"),
                                            Int("candref"),
                                            Txt("candno", 20),
                                            Txt("candname", 100),
                                            Txt("centre", 50),
                                            Txt("examday", 50),
                                            Txt("session", 50),
                                            Txt("circuit", 50),
                                            Int("startstn"),
                                            Default(Bit("printed"), "0"),
                                            Memo("extrafields")};
        // Candidates and examiners share their columns but not their index array, because an index
        // is named. In databases such as SQLite and PostgreSQL two indexes of one schema cannot
        // have the same name, even on different tables.
        constexpr std::array CandsIndexes {TIndexDef {"IDX_cands", "examno,version", false}};
        // Not unique, since one version of an examination has many examiners; the index gathers
        // them for a read by examno and version.
        constexpr std::array ExaminersIndexes {TIndexDef {"IDX_examiners", "examno,version", false}};

        // Each row is one mark, placed by examination, candidate, station, sheet type, examiner,
        // item and response. Of those only examno and candref are required, so queries on the
        // others have to allow for null. The scanned bit is required and has no default, so an
        // insert that leaves it out fails.
        constexpr std::array CandRespsColumns {Identity("id"),
                                               NotNull(Int("examno")),
                                               Int("version"),
                                               NotNull(Int("candref")),
                                               Int("qnnumber"),
                                               Int("sheettype"),
                                               Int("examinerno"),
                                               Int("itemnumber"),
                                               Int("responseno"),
                                               NotNull(Bit("scanned")),
                                               Txt("responses", 100),
                                               Flt("score"),
                                               Txt("grade", 1),
                                               Txt("text", 100),
                                               Memo("extrafields")};
        // A sheet's marks are read, replaced and deleted by candidate, station and sheet on every scanned sheet; the
        // score run of every report reads an examination's marks in the order of the last index, which spares the
        // database sorting millions of rows.
        constexpr std::array CandRespsIndexes {
            TIndexDef {"IDX_candresps", "examno,version", false},
            TIndexDef {"IDX_candresps_sheet", "examno,candref,qnnumber,sheettype", false},
            TIndexDef {"IDX_candresps_score",
                       "examno,candref,qnnumber,sheettype,examinerno,itemnumber,responseno",
                       false}};

        // The key of a bank is filename, not name, and there is no identity column. Its width of 8
        // is repeated in the bank columns of the question, category, statistics and station
        // tables, in examqn.bankname, in osce.bankname and in audit.BankName. Widening it here
        // alone would let a bank be stored whose key does not fit the rows that belong to it.
        constexpr std::array BanksColumns {Txt("filename", 8),
                                           Txt("name", 30),
                                           Memo("description"),
                                           Txt("datadirectory", 100),
                                           Small("status"),
                                           Date("created"),
                                           Txt("createdby", 50),
                                           Date("changed"),
                                           Txt("changedby", 50),
                                           Txt("audit", 1),
                                           Txt("auditlog", 100),
                                           Txt("keepold", 1),
                                           Small("qnstyle"),
                                           Small("qnnumbering"),
                                           Small("itemnumbering"),
                                           Txt("qnsep", 10),
                                           Txt("itemsep", 10),
                                           Int("numitems"),
                                           Flt("correct"),
                                           Flt("incorrect"),
                                           Flt("void"),
                                           Small("hborder"),
                                           Small("qborder"),
                                           Small("rborder"),
                                           Txt("respscore", 250),
                                           Txt("resptext", 250),
                                           Txt("respprint", 1),
                                           Txt("stationscore", 250),
                                           Txt("stationtext", 250),
                                           Txt("stationprint", 1),
                                           Txt("gradescore", 250),
                                           Txt("gradetext", 250),
                                           Txt("gradeprint", 1),
                                           Flt("qnmaxscore"),
                                           Flt("qnweightedscore"),
                                           Flt("qnpassmark"),
                                           Int("numoptions"),
                                           Txt("importancescore", 250),
                                           Txt("importancetext", 250),
                                           Small("importancedefault"),
                                           Memo("configuration"),
                                           Flt("borderlinerating")};
        // The bank's key, referenced by the station and statistics rows of the bank.
        constexpr std::array BanksIndexes {TIndexDef {"UQ_banks_filename", "filename", true}};

        // Number and version are both required, so a manifest can always be named by the pair. The
        // counts of examinations and questions are stored columns, and nothing in the schema
        // derives them from manifestex: code that changes the contents has to write them too.
        constexpr std::array ManifestsColumns {NotNull(Int("manifestno")),
                                               NotNull(Int("manifestversion")),
                                               Txt("manifestname", 100),
                                               Date("examdate"),
                                               Memo("description"),
                                               Txt("directory", 100),
                                               Small("style"),
                                               Small("status"),
                                               Date("createdate"),
                                               Txt("createdby", 50),
                                               Date("changedate"),
                                               Txt("changedby", 50),
                                               Memo("comments"),
                                               Small("noofexams"),
                                               Small("noofquestions"),
                                               Small("nooftestquestions")};
        // Unlike the index on exams, this one is not unique: it speeds up finding a manifest, but
        // the database does not refuse a second row with the same number and version.
        constexpr std::array ManifestsIndexes {TIndexDef {"IDX_manifests", "manifestno,manifestversion", false}};

        // The id is a required integer and not an identity, so an insert has to bring its own
        // value; the primary key set in AllTables refuses one that is taken. The columns at the
        // end are required and have defaults, so an insert may leave them out: one that names just
        // id, filetype and filename gets trackspi 5, markwidth 16 and markheight 10. The defaults
        // also let such a column be added to a table that already has rows.
        constexpr std::array SheetsColumns {NotNull(Int("id")),
                                            NotNull(Small("filetype")),
                                            NotNull(Txt("filename", 100)),
                                            Memo("description"),
                                            Memo("title"),
                                            Memo("name"),
                                            Memo("decode"),
                                            Blob("image"),
                                            Int("papersize"),
                                            Int("margintop"),
                                            Int("marginleft"),
                                            Int("marginbottom"),
                                            Int("marginright"),
                                            Int("omrpos"),
                                            Int("primaryleft"),
                                            Int("primarytop"),
                                            Int("primarytrack"),
                                            Int("secondarypos"),
                                            Int("tertiaryacross"),
                                            Int("tertiarydown"),
                                            Int("doccode"),
                                            Int("sheetidlen"),
                                            Int("candnolen"),
                                            Int("examinernolen"),
                                            Int("stationnolen"),
                                            Int("noofcols"),
                                            Int("columnwidth"),
                                            Int("noofspecials"),
                                            Int("noofquestions"),
                                            Bit("responsesonly"),
                                            Txt("decodelist", 50),
                                            Txt("scorelist", 250),
                                            Txt("scoretext", 250),
                                            Txt("gradelist", 250),
                                            Txt("gradetext", 250),
                                            Small("style"),
                                            Bit("stationheader"),
                                            Bit("examheader"),
                                            Bit("feedbackreport"),
                                            Bit("enhancedscoring"),
                                            Bit("preprinted"),
                                            Memo("specialtitle"),
                                            Memo("specialtext"),
                                            NotNull(Default(Int("status"), "0")),
                                            NotNull(Default(Int("trackspi"), "5")),
                                            NotNull(Default(Int("markwidth"), "16")),
                                            NotNull(Default(Int("markheight"), "10")),
                                            NotNull(Default(Int("markstyle"), "1")),
                                            NotNull(Default(Bit("trackright"), "1")),
                                            NotNull(Default(Int("primaryaligntrack"), "0")),
                                            NotNull(Default(Int("respoffsetx"), "5")),
                                            NotNull(Default(Int("respoffsety"), "5"))};

        // The row belongs to the sheet whose id is in sheetid, but the column declares no
        // reference. The database will therefore neither refuse an unknown sheet nor remove these
        // rows with it; code that deletes a sheet has to delete them itself. The same holds for
        // customreports, areas and pages.
        constexpr std::array ExtraFieldsColumns {NotNull(Int("id")),
                                                 NotNull(Int("sheetid")),
                                                 NotNull(Txt("name", 100)),
                                                 Memo("description"),
                                                 Int("type"),
                                                 Int("size"),
                                                 Bit("import"),
                                                 Txt("importfield", 100),
                                                 Bit("export"),
                                                 Bit("report"),
                                                 Bit("analysis"),
                                                 Int("bufferpos"),
                                                 Int("bufferlen"),
                                                 Int("minlength"),
                                                 Int("validation")};

        // Has an id of its own besides sheetid, so a sheet can have several reports. The name is
        // required but not unique, and two reports of one sheet may share it as far as the
        // database is concerned.
        constexpr std::array CustomReportsColumns {NotNull(Int("id")),
                                                   NotNull(Int("sheetid")),
                                                   NotNull(Txt("name", 100)),
                                                   Memo("description"),
                                                   Int("type")};

        // Some of these names, left and right among them, are SQL keywords, so statement text has
        // to quote them. The text column is rich text, for which IsBinary answers true, while name
        // is ordinary text limited to 100 characters.
        constexpr std::array AreasColumns {
            NotNull(Int("id")), NotNull(Int("sheetid")), NotNull(Int("number")), Int("sheet"),
            Int("person"),      Int("sheettype"),        Txt("name", 100),       Bit("question"),
            Small("top"),       Small("left"),           Small("bottom"),        Small("right"),
            Int("bkcolour"),    Small("frame"),          Int("frcolour"),        Small("kind"),
            Rich("text"),       Small("resptop"),        Small("respleft"),      Small("respbottom"),
            Small("respright"), Small("repeat"),         Bit("extensible"),      Small("responseno")};

        // A page is found by sheetid and pageno, but only id is a key, so the database does not
        // keep page numbers unique within a sheet. The score and grade lists have the same names
        // and widths as those of sheets, which lets a value move between the two tables without
        // being cut.
        constexpr std::array PagesColumns {NotNull(Int("id")),
                                           NotNull(Int("sheetid")),
                                           NotNull(Int("pageno")),
                                           Txt("title", 100),
                                           Int("style"),
                                           Blob("image"),
                                           Txt("scorelist", 250),
                                           Txt("scoretext", 250),
                                           Txt("gradelist", 250),
                                           Txt("gradetext", 250)};

        // The ids of definitions and their details are drawn as the largest plus one.
        constexpr std::array SheetIdIndexes {TIndexDef {"IDX_sheets_filename", "filetype,filename", false}};
        // Despite its general name this array serves extrafields alone, as the index name inside
        // it shows. The other detail tables have arrays of their own below, because each index
        // needs its own name even though all of them index sheetid.
        constexpr std::array SheetDetailIndexes {TIndexDef {"IDX_extrafields_sheetid", "sheetid", false}};
        // None of the sheetid indexes is unique, since a sheet may have many detail rows. They let
        // the details of one sheet be read or deleted without going through the whole table.
        constexpr std::array CustomReportsIndexes {TIndexDef {"IDX_customreports_sheetid", "sheetid", false}};
        constexpr std::array AreasIndexes {TIndexDef {"IDX_areas_sheetid", "sheetid", false}};
        constexpr std::array PagesIndexes {TIndexDef {"IDX_pages_sheetid", "sheetid", false}};

        // Take care with two names that look alike: examqnno and exqnno are separate columns, and
        // FindColumn matches whole names, so a slip from one to the other still finds a column.
        // bankname, bankqnno and bankitemno are plain values without a reference, so the row does
        // not depend on the bank's rows. A subtest name of 60 characters, which examsubtest could
        // hold, is cut to 40 here.
        constexpr std::array ExamQnColumns {Int("examno"),
                                            Int("examqnno"),
                                            Txt("bankname", 8),
                                            Int("bankqnno"),
                                            Int("bankitemno"),
                                            Int("version"),
                                            Small("style"),
                                            Txt("title", 100),
                                            Memo("synopsis"),
                                            Txt("testqn", 1),
                                            Int("exqnno"),
                                            Txt("subtest", 40),
                                            Txt("insubtest", 1)};
        // Gathers the questions of one version of an examination. It is not unique because many
        // questions share the pair, and since examno comes first it also serves a search for all
        // versions of an examination.
        constexpr std::array ExamQnIndexes {TIndexDef {"IDX_examqn", "examno,version", false}};

        // There is no identity column and no primary key, so a row can be addressed only by its
        // own values: examno, examqnno, itemno and version. Nothing in the schema stops two rows
        // from having the same four. The subtest width has to follow that of examqn.
        constexpr std::array ExamItemColumns {Int("examno"),
                                              Int("examqnno"),
                                              Int("itemno"),
                                              Int("version"),
                                              Small("style"),
                                              Txt("title", 100),
                                              Txt("subtest", 40),
                                              Txt("testqn", 1)};
        // Stops at the version although rows are told apart by question and item as well, so it
        // suits reading all items of an examination together; a search for a single item still
        // goes through the rows of that version.
        constexpr std::array ExamItemIndexes {TIndexDef {"IDX_examitem", "examno,version", false}};

        // Holds its own copy of the examination's name, date and description, so a change in exams
        // does not show here until it is written here too. The copied name is shorter:
        // exams.examname takes 250 characters and this column 100, so a name of 120 loses its last
        // 20 when cut to width.
        constexpr std::array ManifestExColumns {NotNull(Int("manifestno")),
                                                NotNull(Int("examno")),
                                                NotNull(Int("examorder")),
                                                NotNull(Int("version")),
                                                Txt("examname", 100),
                                                Date("examdate"),
                                                Memo("description"),
                                                Small("style"),
                                                Small("noofquestions"),
                                                Small("nooftestquestions")};
        // Indexed by manifestno alone, because the table has no manifestversion column; its
        // version column stands beside examno. The rows found for a number are therefore not
        // divided by the version of the manifest.
        constexpr std::array ManifestExIndexes {TIndexDef {"IDX_manifestex", "manifestno", false}};

        // The question's number is called number here, but qnnumber in the detail, statistics and
        // station tables, so a join pairs qn.number with, for example, sca.qnnumber. The long
        // columns such as synopsis are long text and not rich text, so IsBinary is false for them
        // and CutToWidth leaves them whole.
        constexpr std::array QnColumns {Identity("id"),       Txt("bank", 8),        Int("number"),
                                        Int("version"),       Small("style"),        Txt("title", 100),
                                        Memo("synopsis"),     Memo("comments"),      Date("created"),
                                        Txt("createdby", 50), Date("changed"),       Txt("changedby", 50),
                                        Memo("changes"),      Memo("skill"),         Memo("documents"),
                                        Small("qntime"),      Small("status"),       Small("userst"),
                                        Small("export"),      Small("exam"),         Txt("locked", 1),
                                        Memo("crossref"),     Memo("subject_memo"),  Memo("writercode"),
                                        Memo("accessno"),     Memo("stage2ref"),     Memo("proofreadingqa"),
                                        Memo("syllabusqa"),   Memo("structuralqa"),  Memo("personnel"),
                                        Memo("equipment"),    Memo("course"),        Memo("objective"),
                                        Small("domain_no"),   Small("course_no"),    Small("skill_no"),
                                        Small("subject_no"),  Small("objective_no"), Int("flags")};
        // The order of the columns decides what the index is good for: it serves a search by bank,
        // by bank and number, or by all three, but not one by number alone. It is not unique, so
        // the database does not refuse a repeated version of a question.
        constexpr std::array QnIndexes {TIndexDef {"IDX_qn", "bank,number,version", false}};

        // catnumber is the value by which qncat points at a category; id is a separate identity,
        // so do not use one for the other. parent is a plain integer without a reference, so
        // removing a category leaves rows that name it as they are.
        constexpr std::array CatColumns {Identity("id"),
                                         Txt("bank", 8),
                                         Int("catnumber"),
                                         Int("catlevel"),
                                         Int("catorder"),
                                         Int("parent"),
                                         Memo("description"),
                                         Small("status")};
        // Links questions to categories, one row per pairing, so a question can be in many
        // categories. The question's version is called qnversion here and in kwd and qnobjective,
        // but version in the tables that hold question content; a statement copied from one to the
        // other needs the name changed.
        constexpr std::array QnCatColumns {Identity("id"),
                                           Txt("bank", 8),
                                           Int("qnnumber"),
                                           Int("qnversion"),
                                           Int("catnumber"),
                                           Int("itemnumber")};
        // Links two questions of the same bank, since there is one bank column for both. The first
        // is given with its version and the second by number alone, so the link does not say which
        // version of the second question is meant.
        constexpr std::array QnQnColumns {Identity("id"),
                                          Txt("bank", 8),
                                          Int("qnnumber1"),
                                          Int("qnversion1"),
                                          Int("qnnumber2"),
                                          Small("link")};
        // One row per keyword, so a question with three keywords has three rows. A keyword is
        // limited to 50 characters; if it is cut when stored, a search has to cut its text in the
        // same way to find it again.
        constexpr std::array KwdColumns {Identity("id"),
                                         Txt("bank", 8),
                                         Int("qnnumber"),
                                         Int("qnversion"),
                                         Txt("keyword", 50),
                                         Int("itemnumber")};

        // The question, item and option tables of the non-station question styles.
        constexpr std::array ScaColumns {Identity("id"),
                                         Txt("bank", 8),
                                         Int("qnnumber"),
                                         Int("version"),
                                         Small("language"),
                                         Small("answer"),
                                         Rich("text"),
                                         Small("itemstyle"),
                                         Txt("itemsep", 10),
                                         Flt("correct"),
                                         Flt("incorrect"),
                                         Flt("void"),
                                         Rich("feedback"),
                                         Rich("negfeedback"),
                                         Small("columns"),
                                         Small("layout"),
                                         Flt("passmark"),
                                         Flt("ebelscore"),
                                         Flt("cctscore")};
        // Adds itemnumber to the bank, qnnumber, version and language of the question, which gives
        // a question one row for each item in each language. There is no answer column here,
        // because in this style the answer is held once, in sca. The image is a blob in the row
        // itself.
        constexpr std::array ScaItColumns {Identity("id"),
                                           Txt("bank", 8),
                                           Int("qnnumber"),
                                           Int("version"),
                                           Small("language"),
                                           Small("itemnumber"),
                                           Rich("text"),
                                           Flt("score"),
                                           Rich("feedback"),
                                           Rich("negfeedback"),
                                           Small("hottop"),
                                           Small("hotleft"),
                                           Small("hotbottom"),
                                           Small("hotright"),
                                           Blob("image"),
                                           Small("status")};
        // Nearly the columns of sca, but without answer: in this style each item has an answer of
        // its own, held in mtfit. Keep that difference in mind before sharing one array between
        // the two tables.
        constexpr std::array MtfColumns {Identity("id"),
                                         Txt("bank", 8),
                                         Int("qnnumber"),
                                         Int("version"),
                                         Small("language"),
                                         Rich("text"),
                                         Small("itemstyle"),
                                         Txt("itemsep", 10),
                                         Flt("correct"),
                                         Flt("incorrect"),
                                         Flt("void"),
                                         Rich("feedback"),
                                         Rich("negfeedback"),
                                         Small("columns"),
                                         Small("layout"),
                                         Flt("passmark"),
                                         Flt("ebelscore"),
                                         Flt("cctscore")};
        // Holds answer, correct, incorrect and void for the single item, while mtf has correct,
        // incorrect and void for the question as well. The two sets have the same names, so a
        // query that joins both tables has to say which table it means.
        constexpr std::array MtfItColumns {Identity("id"),
                                           Txt("bank", 8),
                                           Int("qnnumber"),
                                           Int("version"),
                                           Small("language"),
                                           Small("itemnumber"),
                                           Rich("text"),
                                           Flt("score"),
                                           Small("answer"),
                                           Flt("correct"),
                                           Flt("incorrect"),
                                           Flt("void"),
                                           Rich("feedback"),
                                           Rich("negfeedback"),
                                           Small("status")};
        // This style has no item table in AllTables, so the one answer stands in the question row
        // along with its scores. Its statistics follow suit: stfst puts into a question's row the
        // true/false figures that mtfitst keeps per item.
        constexpr std::array StfColumns {Identity("id"),
                                         Txt("bank", 8),
                                         Int("qnnumber"),
                                         Int("version"),
                                         Small("language"),
                                         Rich("text"),
                                         Small("itemstyle"),
                                         Txt("itemsep", 10),
                                         Flt("correct"),
                                         Flt("incorrect"),
                                         Flt("void"),
                                         Small("answer"),
                                         Rich("feedback"),
                                         Rich("negfeedback"),
                                         Small("columns"),
                                         Small("layout"),
                                         Flt("passmark"),
                                         Flt("ebelscore"),
                                         Flt("cctscore")};
        // Has no scores, pass mark or answer of its own; those columns are in emit, one set for
        // each item. Code that reads a pass mark from the question row in the other styles has to
        // read it from the items in this one.
        constexpr std::array EmColumns {Identity("id"),
                                        Txt("bank", 8),
                                        Int("qnnumber"),
                                        Int("version"),
                                        Small("language"),
                                        Rich("text"),
                                        Small("itemstyle"),
                                        Txt("itemsep", 10),
                                        Rich("feedback"),
                                        Rich("negfeedback"),
                                        Small("columns"),
                                        Small("layout")};
        // Carries the columns that other styles keep with the question, among them passmark,
        // ebelscore and cctscore, because here they apply item by item. They stand after status at
        // the end of the row and not beside the other scores.
        constexpr std::array EmItColumns {Identity("id"),
                                          Txt("bank", 8),
                                          Int("qnnumber"),
                                          Int("version"),
                                          Small("language"),
                                          Small("itemnumber"),
                                          Rich("text"),
                                          Flt("score"),
                                          Rich("feedback"),
                                          Rich("negfeedback"),
                                          Small("answer"),
                                          Flt("correct"),
                                          Flt("incorrect"),
                                          Flt("void"),
                                          Small("status"),
                                          Flt("passmark"),
                                          Flt("ebelscore"),
                                          Flt("cctscore")};
        // Placed by itemnumber and responseno together, so an item can have several responses,
        // each with its own scores in marked and notmarked. The column correct is a small integer
        // here but a single character in emopst, so its value cannot be copied across without
        // conversion.
        constexpr std::array EmRespColumns {Identity("id"),
                                            Txt("bank", 8),
                                            Int("qnnumber"),
                                            Int("version"),
                                            Small("language"),
                                            Small("itemnumber"),
                                            Small("responseno"),
                                            Small("correct"),
                                            Flt("marked"),
                                            Flt("notmarked")};
        // There is an optnumber but no itemnumber, so an option belongs to the question as a whole
        // and is shared by its items. Changing the text of one option changes it for all of them.
        constexpr std::array EmOpColumns {Identity("id"),
                                          Txt("bank", 8),
                                          Int("qnnumber"),
                                          Int("version"),
                                          Small("language"),
                                          Small("optnumber"),
                                          Rich("text")};
        // The answer is long text kept with the question, since AllTables has no item table for
        // this style. Its statistics table, swast, has no columns of its own and uses
        // EssayStColumns.
        constexpr std::array SwaColumns {Identity("id"),
                                         Txt("bank", 8),
                                         Int("qnnumber"),
                                         Int("version"),
                                         Small("language"),
                                         Rich("text"),
                                         Small("itemstyle"),
                                         Txt("itemsep", 10),
                                         Flt("maxscore"),
                                         Flt("passmark"),
                                         Flt("ebelscore"),
                                         Flt("cctscore"),
                                         Rich("feedback"),
                                         Rich("negfeedback"),
                                         Memo("answer")};
        // Has the columns of swa except for answer, which moves to the rows of essayit. A question
        // of this style therefore has its model text spread over its items, while maxscore and
        // passmark stay here.
        constexpr std::array EssayColumns {Identity("id"),
                                           Txt("bank", 8),
                                           Int("qnnumber"),
                                           Int("version"),
                                           Small("language"),
                                           Rich("text"),
                                           Small("itemstyle"),
                                           Txt("itemsep", 10),
                                           Flt("maxscore"),
                                           Flt("passmark"),
                                           Flt("ebelscore"),
                                           Flt("cctscore"),
                                           Rich("feedback"),
                                           Rich("negfeedback")};
        // The score is kept per item while the maximum stands in essay, and nothing in the schema
        // ties the sum of the one to the other. Code that changes an item's score has to keep the
        // two in step.
        constexpr std::array EssayItColumns {Identity("id"),
                                             Txt("bank", 8),
                                             Int("qnnumber"),
                                             Int("version"),
                                             Small("language"),
                                             Small("itemnumber"),
                                             Rich("text"),
                                             Flt("score"),
                                             Memo("answer"),
                                             Rich("feedback"),
                                             Rich("negfeedback"),
                                             Small("status")};

        // Statistics of the non-station styles, written by the bank product and by the statistics sent to a bank.
        // Every statistics row starts with the question's key and the test, and ends with where the question stood
        // in the test; a question's row also names the test. The groups between are shared by several styles.
        constexpr std::array StKey {Identity("id"), Txt("bank", 8), Int("qnnumber"), Int("version"), Int("testno")};
        // Joined into the statistics of questions and stations but not into those of items,
        // options or responses, which know the test by testno alone. To show the test's name
        // beside an item's figures, it has to be read from the question's row.
        constexpr std::array StTest {Date("testdate"), Txt("testname", 100)};
        // Joined by the station statistics as well, so a change here reaches those tables too.
        // There it is not always the last group: oscest puts passmark after it, and osceitst and
        // oscerespst put sheetno after it.
        constexpr std::array StInTest {Int("testqnno"), Txt("subject", 100), Txt("filter", 100)};
        // An array of a single column, because Join takes arrays and not bare columns. A column
        // needed in one place only is wrapped on the spot instead, as in std::array
        // {Flt("testpcmean")}.
        constexpr std::array StItem {Int("itemnumber")};
        // StSpread contains cands as well, so a table joins one of the two groups and never both;
        // joining both would declare the column twice. Join does not look for repeated names, so
        // that has to be checked by eye when a list is put together.
        constexpr std::array StCands {Int("cands")};
        // A small integer, unlike the single character that emopst stores under the same name.
        // That table therefore spells out its own column and does not join this group.
        constexpr std::array StCorrect {Small("correct")};
        // For tables that hold the mean and the deviation right after the number of candidates.
        // The essay tables have the same three names but in other places, so they join StCands and
        // list the rest themselves.
        constexpr std::array StSpread {Int("cands"), Flt("mean"), Flt("stddev")};
        // Shares itemdisc with StThirds, so the two groups cannot be joined into one table.
        // Likewise facility is in StEssay too. The pentiles are five columns and not rows, so
        // another division of the candidates would mean a change to each table that joins this
        // group.
        constexpr std::array StDiscrimination {Flt("itemdisc"),
                                               Flt("pointbiser"),
                                               Flt("facility"),
                                               Flt("pentile1"),
                                               Flt("pentile2"),
                                               Flt("pentile3"),
                                               Flt("pentile4"),
                                               Flt("pentile5")};
        // The candidates who chose an option, split by thirds of the test score.
        constexpr std::array StThirds {Int("thisresp"),
                                       Int("topthird"),
                                       Int("midthird"),
                                       Int("lowthird"),
                                       Flt("testmean"),
                                       Flt("testpcmean"),
                                       Flt("itemdisc")};
        // The answers of a true/false item: counts, thirds and test means per answer, and the discrimination.
        constexpr std::array StTrueFalse {Int("candsmulti"),
                                          Int("candsblank"),
                                          Int("candsdontknow"),
                                          Int("candsfalse"),
                                          Int("candstrue"),
                                          Int("topthirdright"),
                                          Int("midthirdright"),
                                          Int("lowthirdright"),
                                          Int("topthirdwrong"),
                                          Int("midthirdwrong"),
                                          Int("lowthirdwrong"),
                                          Int("topthirdvoid"),
                                          Int("midthirdvoid"),
                                          Int("lowthirdvoid"),
                                          Flt("testmeanright"),
                                          Flt("testmeanwrong"),
                                          Flt("testmeanvoid")};
        // Kept apart from StTrueFalse because StDiscrimination stands between the two in both
        // tables that use them. Merging the groups would move these six columns ahead of the
        // discrimination figures and change the order of the tables.
        constexpr std::array StTrueFalseTail {Flt("testpcmeandk"),
                                              Flt("testpcmeanfalse"),
                                              Flt("testpcmeantrue"),
                                              Flt("itemdiscdk"),
                                              Flt("itemdiscfalse"),
                                              Flt("itemdisctrue")};
        // Used by EssayStColumns alone. essayitst has the same three figures, but with mean
        // between facility and stddev, so it lists its own and does not join this group.
        constexpr std::array StEssay {Flt("facility"), Flt("stddev"), Flt("corrcoeff")};

        // The order of the arguments is the order of the columns, so StCorrect before StSpread
        // puts correct ahead of cands. With groups of 5, 2, 1, 3, 1, 8 and 3 columns the table has
        // 23. The result is a constant with static storage, which the span in AllTables relies on.
        constexpr auto ScaStColumns =
            Join(StKey, StTest, StCorrect, StSpread, std::array {Flt("testpcmean")}, StDiscrimination, StInTest);
        // One row for each option in each test. StItem replaces the StTest of the question's
        // table, and StThirds brings its own itemdisc, which is why StDiscrimination is absent.
        // The groups add up to 5 + 1 + 1 + 7 + 3 = 17 columns.
        constexpr auto ScaItStColumns = Join(StKey, StItem, StCands, StThirds, StInTest);
        // Holds question totals only; the right, wrong and blank counts of this style are kept per
        // item in mtfitst. qncorr is used by no other table, so it is wrapped here and not given a
        // group.
        constexpr auto MtfStColumns = Join(StKey, StTest, StSpread, std::array {Flt("qncorr")}, StInTest);
        // Takes StCands and not StSpread, so there is no mean or stddev for an item. The
        // true/false figures, the discrimination and the tail have to stay in this sequence. The
        // groups add up to 5 + 1 + 1 + 1 + 17 + 8 + 6 + 3 = 42 columns.
        constexpr auto MtfItStColumns =
            Join(StKey, StItem, StCands, StCorrect, StTrueFalse, StDiscrimination, StTrueFalseTail, StInTest);
        // Combines the question's groups with the item's, since this style has a single row for
        // both. Here StSpread comes before StCorrect, the reverse of scast, so values must not be
        // matched between the two tables by position.
        constexpr auto StfStColumns =
            Join(StKey, StTest, StSpread, StCorrect, StTrueFalse, StDiscrimination, StTrueFalseTail, StInTest);
        // The plainest of the joins: key, test, spread and place in the test. This style's figures
        // for discrimination are kept by item in emitst, and those for the thirds by option in
        // emopst.
        constexpr auto EmStColumns = Join(StKey, StTest, StSpread, StInTest);
        // Uses the same discrimination group as the question row of scast, but per item. There is
        // no testname or testdate, so testno is what links the row to the test.
        constexpr auto EmItStColumns = Join(StKey, StItem, StCands, StCorrect, StDiscrimination, StInTest);
        // An option is counted separately for each item, so the row carries itemnumber and
        // optnumber, although the option's text in emop belongs to the question as a whole. The
        // scores marked and notmarked are stored with the figures, so later changes to emresp do
        // not alter them.
        constexpr auto EmOpStColumns = Join(StKey,
                                            StItem,
                                            std::array {Int("optnumber")},
                                            StCands,
                                            StThirds,
                                            std::array {Txt("correct", 1), Flt("marked"), Flt("notmarked")},
                                            StInTest);
        // Serves two tables, essayst and swast, so a column added for one appears in the other.
        // The mean stands apart from stddev, with passed and facility between them, which is why
        // StSpread is not used. That gives 5 + 2 + 1 + 1 + 2 + 3 + 3 = 17 columns.
        constexpr auto EssayStColumns =
            Join(StKey, StTest, StCorrect, StCands, std::array {Flt("mean"), Int("passed")}, StEssay, StInTest);
        // Has no passed column, unlike the question's row. The four figures are listed on the spot
        // because their order, with mean after facility, fits none of the shared groups.
        constexpr auto EssayItStColumns =
            Join(StKey,
                 StItem,
                 StCands,
                 std::array {Flt("facility"), Flt("mean"), Flt("stddev"), Flt("corrcoeff")},
                 StInTest);

        // Holds both bank and examination copies: the first are found by bank, the second by
        // examno. Beware of look-alikes: number is text of up to 50 characters while the key is
        // the integer qnnumber, and bankname is a plain value without a reference, whereas bank
        // follows the bank when that is renamed or deleted. An examination copy can thus keep the
        // name of its bank without depending on it.
        constexpr std::array OsceColumns {Identity("id"),
                                          BankKey(),
                                          Int("examno"),
                                          Int("qnnumber"),
                                          Int("version"),
                                          Small("language"),
                                          Rich("text"),
                                          Small("itemstyle"),
                                          Txt("itemsep", 10),
                                          Small("stnstyle"),
                                          Flt("maxscore"),
                                          Flt("weightedscore"),
                                          Flt("passmark"),
                                          Txt("doublestn", 1),
                                          Small("hborder"),
                                          Txt("stnscore", 250),
                                          Txt("stntext", 250),
                                          Txt("printstn", 1),
                                          Txt("gradescore", 250),
                                          Txt("gradetext", 250),
                                          Txt("printgrade", 1),
                                          Small("respnumb"),
                                          Txt("respsep", 50),
                                          Small("qborder"),
                                          Small("rborder"),
                                          Txt("respscore", 250),
                                          Txt("resptext", 250),
                                          Txt("printresp", 1),
                                          Flt("qnmaxscore"),
                                          Flt("qnweightedscore"),
                                          Flt("qnpassmark"),
                                          Rich("feedback"),
                                          Rich("negfeedback"),
                                          Txt("shorttitle", 50),
                                          Rich("examiner"),
                                          Rich("roleplayer"),
                                          Memo("personnel"),
                                          Memo("equipment"),
                                          Flt("bonusmarks"),
                                          Small("hline"),
                                          Small("hwidth"),
                                          Small("rline"),
                                          Small("rwidth"),
                                          Txt("tickbox", 1),
                                          Memo("tickboxheader"),
                                          Txt("tickboxrp", 1),
                                          Memo("tickboxheaderrp"),
                                          Txt("importancescore", 250),
                                          Txt("importancetext", 250),
                                          Small("importancedefault"),
                                          Memo("course"),
                                          Memo("objective"),
                                          Small("domain_no"),
                                          Small("course_no"),
                                          Small("skill_no"),
                                          Small("subject_no"),
                                          Small("objective_no"),
                                          Flt("predicted"),
                                          Txt("marker", 1),
                                          Txt("passmarkusesgrade", 1),
                                          Flt("ebelscore"),
                                          Flt("cctscore"),
                                          Txt("linkedstn", 1),
                                          Small("printmap"),
                                          Txt("bankname", 8),
                                          Int("banknumber"),
                                          Txt("createdby", 50),
                                          Txt("changedby", 50),
                                          Date("changed"),
                                          Memo("comments"),
                                          Date("created"),
                                          Memo("documents"),
                                          Txt("number", 50),
                                          Txt("skill", 100),
                                          Int("stntime"),
                                          Memo("subject_memo"),
                                          Memo("synopsis"),
                                          Txt("title", 100),
                                          Int("category"),
                                          Flt("borderlinerating")};
        // There is one index for each kind of copy, because a search that starts from examno
        // cannot use an index that starts with bank. Neither is unique. The second stops at
        // version, so rows for different languages are sorted out among the few it finds.
        constexpr std::array OsceIndexes {TIndexDef {"IDX_osce", "bank,qnnumber,version,language", false},
                                          TIndexDef {"IDX_osce_examno", "examno,qnnumber,version", false}};

        // The bank and examno columns follow the same rule as in osce, and the two tables have to
        // agree for the items to be found with their station. language is an integer here and a
        // small integer in osce; the values compare, but the declared types differ.
        constexpr std::array OsceItColumns {
            Identity("id"),         BankKey(),           Int("examno"),       Int("qnnumber"),
            Int("version"),         Int("language"),     Int("itemnumber"),   Rich("text"),
            Flt("score"),           Small("border"),     Flt("maxscore"),     Flt("weightedscore"),
            Flt("passmark"),        Small("boxsize"),    Small("respborder"), Rich("feedback"),
            Rich("negfeedback"),    Small("status"),     Small("borderline"), Small("borderwidth"),
            Flt("bonusmarks"),      Small("rline"),      Small("rwidth"),     Txt("gradetext", 250),
            Txt("gradescore", 250), Txt("notickbox", 1), Small("topic")};
        // Both indexes end with language, unlike the examination index of osce, because items are
        // multiplied by language and by number. itemnumber is not part of them, so reading items
        // in order needs a sort within the station.
        constexpr std::array OsceItIndexes {TIndexDef {"IDX_osceit", "bank,qnnumber,version,language", false},
                                            TIndexDef {"IDX_osceit_examno", "examno,qnnumber,version,language", false}};

        // The deepest level of a station: a row is placed by station, itemnumber and responseno.
        // The lists of scores and texts are single strings limited to 250 characters, so cutting
        // one to width could drop its last entries and leave the two lists with different lengths.
        constexpr std::array OsceRespColumns {
            Identity("id"),       BankKey(),           Int("examno"),        Int("qnnumber"),
            Int("version"),       Int("language"),     Int("itemnumber"),    Int("responseno"),
            Rich("text"),         Rich("feedback"),    Rich("negfeedback"),  Txt("scorelist", 250),
            Txt("textlist", 250), Txt("printtext", 1), Small("borderstyle"), Txt("esspos", 1),
            Txt("essneg", 1),     Small("boxsize"),    Small("borderline"),  Small("borderwidth"),
            Txt("multimark", 1),  Txt("takelast", 1),  Flt("initialscore"),  Flt("threshold"),
            Small("kind"),        Small("importance"), Small("firstresp"),   Small("lastresp"),
            Small("pageno"),      Bit("predefined"),   Int("scoring")};
        // The bank index runs on to itemnumber and responseno, so the responses of a bank's
        // station come out of it already in order. The examination index ends at itemnumber, so
        // the order of responses within an item has to be asked for in the query.
        constexpr std::array OsceRespIndexes {
            TIndexDef {"IDX_osceresp", "bank,qnnumber,version,language,itemnumber,responseno", false},
            TIndexDef {"IDX_osceresp_examno", "examno,qnnumber,version,language,itemnumber", false}};

        // Statistics of stations, items and responses sent to a bank: the key names the bank row, and the test and
        // the positions are required.
        constexpr std::array OsceStKey {Identity("id"),
                                        BankKey(),
                                        Int("qnnumber"),
                                        Int("version"),
                                        NotNull(Int("testno"))};
        // The same six figures for stations, items and responses, in the same order, so code that
        // fills one table can fill the others. The names match those of the essay statistics but
        // the order does not, so match by name.
        constexpr std::array OsceStFigures {Int("cands"),
                                            Int("passed"),
                                            Flt("mean"),
                                            Flt("facility"),
                                            Flt("stddev"),
                                            Flt("corrcoeff")};
        // Not the same as StItem: the number is required here. Using StItem in its place would
        // compile and silently drop that rule.
        constexpr std::array OsceStItem {NotNull(Int("itemnumber"))};
        // Joined last in the item and response tables and absent from oscest, so a station has no
        // sheet number in its statistics.
        constexpr std::array OsceStSheet {Int("sheetno")};
        // The station's pass mark comes after the place in the test and is absent from the item
        // and response tables. The groups add up to 5 + 2 + 6 + 3 + 1 = 17 columns.
        constexpr auto OsceStColumns = Join(OsceStKey, StTest, OsceStFigures, StInTest, std::array {Flt("passmark")});
        // One row per item and test. The name and date of the test are left out, so they are to be
        // looked up in oscest by bank, question, version and testno.
        constexpr auto OsceItStColumns = Join(OsceStKey, OsceStItem, OsceStFigures, StInTest, OsceStSheet);
        // Adds the response's number to the item's key. It is called respnumber here but
        // responseno in osceresp, so a join has to pair the two names. It is required, like the
        // item number before it.
        constexpr auto OsceRespStColumns =
            Join(OsceStKey, OsceStItem, std::array {NotNull(Int("respnumber"))}, OsceStFigures, StInTest, OsceStSheet);
        // Includes testno last, so the index finds the figures for one test and also, without it,
        // those for all tests of a station. It is not unique, so code that sends the figures of a
        // test again has to deal with the rows already there.
        constexpr std::array OsceStIndexes {TIndexDef {"IDX_oscest", "bank,qnnumber,version,testno", false}};
        constexpr std::array OsceItStIndexes {TIndexDef {"IDX_osceitst", "bank,qnnumber,version,testno", false}};
        // Goes one step further than the two above, to itemnumber, because a station has many more
        // responses than items or totals.
        constexpr std::array OsceRespStIndexes {
            TIndexDef {"IDX_oscerespst", "bank,qnnumber,version,testno,itemnumber", false}};

        // The objective's own number is in number, and qnobjective refers to it with objnumber.
        // The parent is a plain integer without a reference. description is limited to 250
        // characters here, whereas that of cat is long text. deleted is a one-character column, so
        // a row can be marked and still be found by a query that does not test it.
        constexpr std::array ObjectiveColumns {Identity("id"),
                                               Txt("bank", 8),
                                               Int("number"),
                                               Txt("description", 250),
                                               Int("objlevel"),
                                               Int("parent"),
                                               Flt("percent"),
                                               Int("weight"),
                                               Txt("deleted", 1)};
        // Links a question, or one of its items, to an objective, with one row per link. None of
        // the numbers is a declared reference, so deleting an objective or a question does not
        // remove its links; that is left to the code doing the deleting.
        constexpr std::array QnObjectiveColumns {Identity("id"),
                                                 Txt("bank", 8),
                                                 Int("qnnumber"),
                                                 Int("qnversion"),
                                                 Int("itemnumber"),
                                                 Int("courseref"),
                                                 Int("objlevel"),
                                                 Int("objnumber")};

        // A second lock on the same object fails on the key. LockKey names the taking that wrote the row (the program
        // run and a number within it), so that a session releases only its own row; rows written before it was added
        // have none.
        constexpr std::array LocksColumns {NotNull(Txt("Type", 64)),
                                           NotNull(Txt("Object", 64)),
                                           NotNull(Txt("LockedBy", 20)),
                                           NotNull(Date("LockedOn")),
                                           Txt("LockKey", 40)};

        // The type is written out because it cannot be deduced from empty braces. It has to be a
        // constant with static storage, as the tables without indexes keep a span that refers to
        // it, and it must be declared before Table, which uses it as a default argument.
        constexpr std::array<TIndexDef, 0> NoIndexes {};

        // Shortens the common case of a table without a primary key. The spans refer to the arrays
        // and do not copy them, so an array passed in must outlive the definition: a temporary
        // Join(...) given directly would be gone after the statement. Tables with a primary key or
        // the retired mark are written out in AllTables instead.
        constexpr TTableDef
        Table(const char* name, std::span<const TColumnDef> columns, std::span<const TIndexDef> indexes = NoIndexes)
        {
            return {.Name = name, .Columns = columns, .Indexes = indexes};
        }

        // The order here is the order of Tables and TableNames. banks stands before the osce
        // tables, whose bank column refers to it, so a caller that creates tables in this order
        // has the target first; keep it there. Names have to differ by more than case, as
        // FindTable stops at the first match. In the entries written out, the members must follow
        // the order of their declaration, which puts PrimaryKey before Indexes.
        const std::array AllTables {
            Table("version", VersionColumns, VersionIndexes),
            Table("admin", AdminColumns, AdminIndexes),
            Table("audit", AuditColumns, AuditIndexes),
            Table("config", ConfigColumns),
            Table("userconfig", UserConfigColumns, UserConfigIndexes),
            Table("login", LoginColumns),
            Table("exams", ExamsColumns, ExamsIndexes),
            TTableDef {.Name = "examsubtest", .Columns = ExamSubtestColumns, .Indexes = NoIndexes, .Retired = true},
            Table("cands", PersonColumns, CandsIndexes),
            Table("examiners", PersonColumns, ExaminersIndexes),
            Table("candresps", CandRespsColumns, CandRespsIndexes),
            Table("banks", BanksColumns, BanksIndexes),
            Table("manifests", ManifestsColumns, ManifestsIndexes),
            TTableDef {.Name = "sheets", .Columns = SheetsColumns, .PrimaryKey = "id", .Indexes = SheetIdIndexes},
            TTableDef {.Name = "extrafields",
                       .Columns = ExtraFieldsColumns,
                       .PrimaryKey = "id",
                       .Indexes = SheetDetailIndexes},
            TTableDef {.Name = "customreports",
                       .Columns = CustomReportsColumns,
                       .PrimaryKey = "id",
                       .Indexes = CustomReportsIndexes},
            TTableDef {.Name = "areas", .Columns = AreasColumns, .PrimaryKey = "id", .Indexes = AreasIndexes},
            TTableDef {.Name = "pages", .Columns = PagesColumns, .PrimaryKey = "id", .Indexes = PagesIndexes},
            Table("examqn", ExamQnColumns, ExamQnIndexes),
            Table("examitem", ExamItemColumns, ExamItemIndexes),
            Table("manifestex", ManifestExColumns, ManifestExIndexes),
            Table("qn", QnColumns, QnIndexes),
            Table("cat", CatColumns),
            Table("qncat", QnCatColumns),
            Table("qnqn", QnQnColumns),
            Table("kwd", KwdColumns),
            Table("sca", ScaColumns),
            Table("scait", ScaItColumns),
            Table("scast", ScaStColumns),
            Table("scaitst", ScaItStColumns),
            Table("mtf", MtfColumns),
            Table("mtfit", MtfItColumns),
            Table("mtfst", MtfStColumns),
            Table("mtfitst", MtfItStColumns),
            Table("stf", StfColumns),
            Table("stfst", StfStColumns),
            Table("em", EmColumns),
            Table("emit", EmItColumns),
            Table("emresp", EmRespColumns),
            Table("emop", EmOpColumns),
            Table("emst", EmStColumns),
            Table("emitst", EmItStColumns),
            Table("emopst", EmOpStColumns),
            Table("swa", SwaColumns),
            Table("swast", EssayStColumns),
            Table("essay", EssayColumns),
            Table("essayit", EssayItColumns),
            Table("essayst", EssayStColumns),
            Table("essayitst", EssayItStColumns),
            Table("osce", OsceColumns, OsceIndexes),
            Table("osceit", OsceItColumns, OsceItIndexes),
            Table("osceresp", OsceRespColumns, OsceRespIndexes),
            Table("oscest", OsceStColumns, OsceStIndexes),
            Table("osceitst", OsceItStColumns, OsceItStIndexes),
            Table("oscerespst", OsceRespStColumns, OsceRespStIndexes),
            Table("objective", ObjectiveColumns),
            Table("qnobjective", QnObjectiveColumns),
            TTableDef {.Name = "locks", .Columns = LocksColumns, .PrimaryKey = "Type,Object", .Indexes = NoIndexes},
        };
    } // namespace

    // Gives a view of the list itself, valid for the whole run of the program. Retired tables are
    // included, so a caller that wants only those in use has to test Retired or call TableNames.
    std::span<const TTableDef> Tables()
    {
        return AllTables;
    }

    // Goes through the list until a name matches, and returns null for an unknown one. The result
    // points into the constant list, so the caller may keep it and must not delete it. A retired
    // table is found like any other.
    const TTableDef* FindTable(const QString& table)
    {
        // The loop variable has to be a reference: the address returned below is then that of the
        // element in the list. With a copy it would point at a local that is gone on return.
        for (const TTableDef& def : AllTables) {
            // Case is ignored because names reach this function in whatever case the caller or the
            // database uses: "SHEETS" finds sheets. QLatin1String wraps the stored name without
            // making a QString for each comparison.
            if (table.compare(QLatin1String(def.Name), Qt::CaseInsensitive) == 0) {
                return &def;
            }
        }
        return nullptr;
    }

    // Looks up the table first and then the column by its whole name. The result has the same
    // lifetime as that of FindTable. As column arrays can be shared, the same pointer comes back
    // for cands.candno and examiners.candno, so it does not identify the table.
    const TColumnDef* FindColumn(const QString& table, const QString& column)
    {
        const TTableDef* def = FindTable(table);
        // An unknown table gives null just as an unknown column does, so the caller cannot tell
        // which of the two names was wrong. Without this test the loop below would read through a
        // null pointer.
        if (!def) {
            return nullptr;
        }
        // Again a reference, so that the address returned is that of the column in its constant
        // array and not of a copy.
        for (const TColumnDef& col : def->Columns) {
            if (column.compare(QLatin1String(col.Name), Qt::CaseInsensitive) == 0) {
                return &col;
            }
        }
        return nullptr;
    }

    QStringList TableNames()
    {
        QStringList names;
        for (const TTableDef& def : AllTables) {
            // Leaves out examsubtest, the one entry marked as retired. This is where the result
            // differs from Tables, so the number of names is smaller than the number of
            // definitions.
            if (!def.Retired) {
                names.append(QLatin1String(def.Name));
            }
        }
        return names;
    }

    // Gives the limit of a text column in characters and 0 when there is none to apply. An unknown
    // table or column also gives 0, so a misspelt name shows up as no limit and not as an error.
    int ColumnWidth(const QString& table, const QString& column)
    {
        const TColumnDef* col = FindColumn(table, column);
        // The null test comes first, so the type is read only from a column that was found.
        // banks.filename gives 8; banks.description is long text and gives 0. The type is tested
        // explicitly, so the answer does not depend on what Width holds for other types.
        return col && col->Type == TColumnType::ctText ? col->Width : 0;
    }

    // For fitting a value to its column before it is stored. The cut is silent, so a caller that
    // has to warn the user must compare the lengths itself.
    QString CutToWidth(const QString& table, const QString& column, const QString& text)
    {
        const int width = ColumnWidth(table, column);
        // 0 has to be handled apart, since left(0) returns an empty string and would wipe out each
        // long text. For banks.filename, "ABCDEFGHIJ" becomes "ABCDEFGH", and shorter text comes
        // back unchanged. The length is counted in UTF-16 code units, so a character outside the
        // basic plane takes two.
        return width > 0 ? text.left(width) : text;
    }

    // Rich text counts as binary together with blobs, while long text does not: the answer is true
    // for sca.text and false for qn.synopsis. A new column type is treated as not binary until it
    // is added here.
    bool IsBinary(TColumnType type)
    {
        return type == TColumnType::ctRichText || type == TColumnType::ctBlob;
    }
} // namespace Schema
