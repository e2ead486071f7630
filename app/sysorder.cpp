// The system order operations: insert, step through and delete systems in the system order table,
// renumbering the calls (which name their system by position).
#include "app/document.h"

#include "tv/msgbox.h"

#include <algorithm>

namespace {

bool inUse(int type) { return type == sysTrunk || type == sysConv; }
bool validPos(int pos) { return pos >= 0 && pos < numSystems; }

}  // namespace

int TDocument::currentType() const {
    return validPos(currentSystem) && inUse(slots[currentSystem].type) ? slots[currentSystem].type : 0;
}

int TDocument::makeCurrent(int pos) {
    currentSystem = int16_t(pos);
    return slots[pos].type;
}

int TDocument::insertTrunkSystem() { return insertSystem(sysTrunk); }
int TDocument::insertConvSystem() { return insertSystem(sysConv); }
int TDocument::deleteTrunkSystem() { return deleteSystem(sysTrunk); }
int TDocument::deleteConvSystem() { return deleteSystem(sysConv); }

int TDocument::insertSystem(int16_t type) {
    // The last entry must be free, or the shift would lose a system; and a free record must exist
    // (a table read from a file may claim otherwise). Nothing changes without them.
    if (slots[numSystems - 1].type != sysFree) return 0;
    int record = 0;
    while (record < numSystems && systems[record].type != sysFree) ++record;
    if (record == numSystems) return 0;

    // Without a system in record 0 (an empty document, or its system deleted) the new one goes
    // before the current one whatever the user chose.
    if (systems[0].type == sysFree) *insertAfter = 0;
    if (*insertAfter != 0 && *insertAfter != 1) return 0;
    // After the last position there is no room: the new system then takes the last position.
    int pos = std::min(std::clamp<int>(currentSystem, 0, numSystems - 1) + *insertAfter, numSystems - 1);

    for (int p = numSystems - 2; p >= pos; --p) slots[p + 1] = slots[p];
    for (int i = 0; i < numCalls; ++i)
        if (calls[i].sysPos >= pos && calls[i].sysPos <= numSystems - 2) ++calls[i].sysPos;
    slots[pos].recIndex = int16_t(record);
    slots[pos].type = type;
    systems[record].type = type;
    return makeCurrent(pos);
}

int TDocument::nextSystem() {
    int c = validPos(currentSystem) ? currentSystem : 0;
    for (int p = c + 1; p < numSystems; ++p)
        if (inUse(slots[p].type)) return makeCurrent(p);
    for (int p = 0; p < c; ++p)
        if (inUse(slots[p].type)) return makeCurrent(p);
    return 0;
}

int TDocument::prevSystem() {
    int start = currentSystem <= 0 ? numSystems - 1 : std::min<int>(currentSystem - 1, numSystems - 1);
    for (int p = start; p >= 0; --p)
        if (inUse(slots[p].type)) return makeCurrent(p);
    return currentType();  // its own editor reopens
}

int TDocument::deleteSystem(int16_t type) {
    int c = currentSystem;
    // Only the system the editor shows, of the editor's kind, is deleted.
    if (!validPos(c) || slots[c].type != type) return currentType();
    for (int i = 0; i < numCalls; ++i)
        if (calls[i].sysPos == c && calls[i].type == type) {
            messageBox(" Delete the linked calls before deleting system", mfWarning | mfOKButton);
            return type;
        }
    int record = slots[c].recIndex;
    if (validPos(record)) systems[record].clear();
    for (int p = c; p < numSystems - 1; ++p) slots[p] = slots[p + 1];
    slots[numSystems - 1].clear();
    for (int i = 0; i < numCalls; ++i)
        if (calls[i].sysPos > c && calls[i].sysPos < numSystems) --calls[i].sysPos;

    for (int p = c; p < numSystems; ++p)
        if (slots[p].type == type) return makeCurrent(p);
    for (int p = 0; p < c; ++p)
        if (slots[p].type == type) return makeCurrent(p);
    return 0;
}
