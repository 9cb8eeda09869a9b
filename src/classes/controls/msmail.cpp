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
    if (nvmail(station(), mail))
        form().msgbox(station().text("S傳送完成!", "SThe transfer is complete!"));
}

} // namespace nv
