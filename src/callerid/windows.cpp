/*
 * Enters the windows of the caller-id part in the registry. Five helpers add their own groups of
 * windows, and the browse-only list `looksvev1` is added here directly. Its two memo columns are
 * computed from the row as they are shown, so the row itself keeps the full text.
 */
#include "callerid/windows.h"

#include "callerid/forms/call_windows.h"
#include "callerid/forms/dial_windows.h"
#include "callerid/forms/message_forms.h"
#include "callerid/forms/open_lists.h"
#include "callerid/reports/message_prints.h"
#include "classes/forms/list_window.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

// The limit counts Big5 bytes, in which a Chinese character takes two: 150 bytes hold at most 75
// of them. `field` and `bytes` are captured by value because the column calls the lambda after
// this function has returned.
ListColumn memoBeginning(const QString& caption, const QString& field, int bytes) {
    return {.caption = caption, .chars = 40, .compute = [field, bytes](const Row& row) {
                return big5::cut(row.text(field).trimmed(), bytes);
            }};
}

} // namespace

void registerCallerIdWindows(Registry& registry) {
    registerCallWindows(registry);
    registerDialWindows(registry);
    registerOpenLists(registry);
    registerMessageForms(registry);
    registerMessagePrints(registry);
    registry.add<ListWindow>("looksvev1", ListSetup{.caption = "歷史客服記錄瀏覽視窗",
                                                    .columns = {{"留言日期", "tradedate"},
                                                                {"留言時間", "tradetime", 8},
                                                                memoBeginning("留言", "askmemo", 150),
                                                                {"回覆日期", "svokdate"},
                                                                {"轉交人員", "salesno"},
                                                                memoBeginning("回覆", "wksos", 150)},
                                                    .chooses = false});
}

} // namespace nv
