#include "classes/controls/msmail.h"

#include "classes/forms/stdforms.h"
#include "core/mail/nvmail.h"

namespace nv {

msmail::msmail(stdforms& form) : Strip(form, "msmail") {
    for (const char* name : {"pmailaddr", "pmaisub", "pmailtext", "pmailattach"})
        declareProperty(name, "");
    add(form.button("scmdbtn1", station().text("傳郵件", "Mail"), [this] { send(); }).icon("mail"));
}

void msmail::send() {
    const Mail mail{property("pmailaddr").text(), property("pmaisub").text(), property("pmailtext").text(),
                    property("pmailattach").text()};
    bool sent = false;
    try {
        sent = nvmail(station(), mail);
    } catch (const Refusal& refusal) {
        // A sign-on that the mail client refuses is a notice, not a stop.
        const QString text = refusal.message();
        station().ports().dialogs.show({.text = text.startsWith('W') ? text.mid(1) : text,
                                        .title = station().text("訊息視窗", "Message window"),
                                        .icon = Message::Icon::Exclamation});
        return;
    }
    if (sent)
        form().msgbox(station().text("S傳送完成!", "SThe transfer is complete!"));
}

} // namespace nv
