/*
 * Extends the base response's copy and comparison with page and positions, which are used only
 * when the other object is a TOSCEResponse too.
 */
#include "model/OSCEResponse.h"

void TOSCEResponse::Assign(const TCustomOSCEResponse* source)
{
    TCustomOSCEResponse::Assign(source);
    if (const auto* response = dynamic_cast<const TOSCEResponse*>(source); response != nullptr && response != this) {
        fPage = response->fPage;
        fFirstResp = response->fFirstResp;
        fLastResp = response->fLastResp;
    }
}

bool TOSCEResponse::Compare(const TCustomOSCEResponse* other) const
{
    // The cast gives null for nullptr as well, so both compare as unequal.
    const auto* response = dynamic_cast<const TOSCEResponse*>(other);
    return response != nullptr && TCustomOSCEResponse::Compare(response) && fPage == response->fPage
           && fFirstResp == response->fFirstResp && fLastResp == response->fLastResp;
}
