#pragma once

#include <memory>

#include <QString>

struct TPathReplacementDefinition;

// A link of a chain of replacement values that a caller hands to the tag expansion. It is consulted only after a
// table row matched, so it can change the value of a table tag but cannot add tags.
class ITwTagProcess
{
public:
    virtual ~ITwTagProcess() = default;

    virtual std::shared_ptr<ITwTagProcess> GetSubProcess() const = 0;
    virtual void SetSubProcess(std::shared_ptr<ITwTagProcess> process) = 0;

    // May replace result, the value the matched row offers.
    virtual void Process(const TPathReplacementDefinition& definition, QString& result) const = 0;
};

using TTagProcessPtr = std::shared_ptr<ITwTagProcess>;

// Replaces the value of one tag; other tags go down the chain.
class TTwCustomTagProcess final : public ITwTagProcess
{
public:
    TTwCustomTagProcess(const QString& tagName, const QString& tagValue, TTagProcessPtr subProcess);

    TTagProcessPtr GetSubProcess() const override;
    void SetSubProcess(TTagProcessPtr process) override;
    void Process(const TPathReplacementDefinition& definition, QString& result) const override;

private:
    QString FTagName;
    QString FTagValue;
    TTagProcessPtr FTagProcess;
};

// A new TTwCustomTagProcess for tagName (percent signs included) in front of subProcess.
TTagProcessPtr CreateTagProcess(const QString& tagName, const QString& tagValue, TTagProcessPtr subProcess = {});
