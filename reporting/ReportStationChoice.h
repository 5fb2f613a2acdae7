#pragma once

#include <memory>
#include <vector>

#include <QString>

class TOSCE;
class TOSCEStation;

// The station choice of a report over a written examination: the picker offers every station or one, the report's
// class name being its help context. Other examinations report every station without asking. True with chosen -1
// (all) or the chosen station's number; false after Cancel. The picker first shows every station chosen, or none
// without presetAll.
bool ChooseReportStation(const TOSCE& osce,
                         const std::vector<std::unique_ptr<TOSCEStation>>& stations,
                         const QString& title,
                         const QString& purpose,
                         int& chosen,
                         bool presetAll = true);
