#include "callerid/forms/call_handover.h"

#include "classes/forms/stdforms.h"
#include "platform/values/big5.h"

namespace nv {

void openCallersRecord(stdforms& from, bool asMember, const QString& code, const QString& messageNumber) {
    const Address address = asMember ? Address{5, 2} : Address{1, 1};
    if (from.station().isgetright(address))
        throw Refusal("S 使用權限不足,不可使用此功能");
    from.desk().open(asMember ? "meb" : "ctm",
                     {.address = address, .arguments = {big5::padded(code, 10), messageNumber}});
}

bool membersDesktop(const stdforms& from) {
    return from.settings().mark(setting::entryScreen) == "1";
}

void openUnknownCaller(stdforms& from, const QString& number, const QString& messageNumber) {
    from.desk().open("tunknow", {.arguments = {number, messageNumber}});
}

} // namespace nv
