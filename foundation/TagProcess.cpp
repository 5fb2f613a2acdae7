/*
 * Overrides tag values through a chain in which each link either answers for its own tag or passes
 * the request on.
 */
#include "foundation/TagProcess.h"

#include "foundation/PathReplacementDefinition.h"

TTwCustomTagProcess::TTwCustomTagProcess(const QString& tagName, const QString& tagValue, TTagProcessPtr subProcess)
    : FTagName(tagName)
    , FTagValue(tagValue)
    , FTagProcess(std::move(subProcess))
{}

TTagProcessPtr TTwCustomTagProcess::GetSubProcess() const
{
    return FTagProcess;
}

void TTwCustomTagProcess::SetSubProcess(TTagProcessPtr process)
{
    FTagProcess = std::move(process);
}

void TTwCustomTagProcess::Process(const TPathReplacementDefinition& definition, QString& result) const
{
    // The first match ends the walk, so a link in front hides a later one for the same tag.
    // Without a match or a next link, result keeps its value.
    if (definition.Name.compare(FTagName, Qt::CaseInsensitive) == 0) {
        result = FTagValue;
    } else if (FTagProcess) {
        FTagProcess->Process(definition, result);
    }
}

TTagProcessPtr CreateTagProcess(const QString& tagName, const QString& tagValue, TTagProcessPtr subProcess)
{
    return std::make_shared<TTwCustomTagProcess>(tagName, tagValue, std::move(subProcess));
}
