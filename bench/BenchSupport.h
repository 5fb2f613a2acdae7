#pragma once

#include <string>

#include <QByteArray>
#include <QtGlobal>

class TClientDef;
class TCustomOSCEResponse;
class TOSCEStation;
class TfrmOSCEStnPrint;
template <class T> class TCustomItemList;
enum TPersonType : int;

// The application of a benchmark program, made on first use under the program's name: fonts, painting and document
// writers need a QGuiApplication, widgets a QApplication. On the offscreen platform unless QT_QPA_PLATFORM names
// another.
template <typename TApplication> TApplication& BenchApplication(const char* name)
{
    static int argc = 1;
    static std::string program = name;
    static char* argv[] = {program.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static TApplication app(argc, argv);
    return app;
}

// The text as one paragraph of 10-point Arial in RTF, as the station texts are stored.
QByteArray BenchRtf(const QByteArray& text);

// Points the station layout at the person's sheet of the station on the form, with the specials given (kept by the
// caller while the layout runs).
void BindStationLayout(TfrmOSCEStnPrint& layout,
                       TOSCEStation& station,
                       TClientDef& form,
                       TPersonType person,
                       TCustomItemList<TCustomOSCEResponse>& specials);
