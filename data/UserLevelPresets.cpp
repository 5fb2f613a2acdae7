/*
 * Derives the privileges from thresholds on the level, so that each level keeps whatever the
 * levels below it have.
 */
#include "data/UserLevelPresets.h"

TUserPrivs UserLevelPreset(TUserLevel level)
{
    // For ulAuthor (2), view and modify hold while create and administer do not; ulNone (0) passes
    // no threshold.
    const bool view = level >= ulViewer;
    const bool modify = level >= ulAuthor;
    const bool create = level >= ulSupervisor;
    const bool administer = level >= ulAdministrator;
    TUserPrivs privs;
    privs.fCanCreateBank = privs.fCanCreateExam = privs.fCanCreateQn = create;
    privs.fCanViewBank = privs.fCanViewExam = privs.fCanViewQn = view;
    privs.fCanModifyBank = privs.fCanModifyExam = privs.fCanModifyQn = modify;
    privs.fCanDeleteBank = privs.fCanDeleteExam = privs.fCanDeleteQn = administer;
    privs.fCanEditUser = administer;
    privs.fCanBackup = modify;
    return privs;
}
