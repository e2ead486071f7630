// The radio features editor: edits the document's one TFeatureRecord in place.
#pragma once

#include "app/records.h"
#include "tv/views.h"

// The controls' data is the whole 50-byte TFeatureRecord, so they are inserted in its field order.
// Only an OK that valid() accepts writes the record; Cancel and Esc leave it as it was.
class TFeatureDialog : public TDialog {
public:
    explicit TFeatureDialog(TFeatureRecord* aFeatures);
    ~TFeatureDialog() override;
    Boolean valid(ushort command) override;
    void handleEvent(TEvent& event) override;

private:
    TFeatureRecord* features;
};

// The message of the first features rule that the record breaks, or null when it keeps them all.
// The number fields' own range checks come after these rules.
const char* featureRuleMessage(const TFeatureRecord& r);
