/*
 * Reads the company's name from the settings, opens web pages and makes the adjustment button for
 * the forms that offer them.
 */
#include "shell/site_links.h"

#include "classes/forms/stdforms.h"

#include <QUrl>

namespace nv {

QString companyName(const Station& station) {
    return station.settings().variable("_xtitle").text().remove(' ');
}

void openWebPage(Station& station, const QString& address) {
    // fromUserInput gives a bare host name the scheme http, while the path of a local file becomes
    // a file URL, which is refused before the opener is called.
    const QUrl page = QUrl::fromUserInput(address.trimmed());
    const bool onTheWeb = page.scheme() == "http" || page.scheme() == "https";
    if (!onTheWeb || !station.ports().documents.open(page.toString()))
        throw Refusal("W網路無法連接或網路未設定完成,請洽硬體管理人員");
}

scmdbtn& adjustIcon(stdforms& form, std::function<void()> action) {
    scmdbtn& button = form.iconButton("adjustbtn", "adjust", "調整劃面", std::move(action));
    button.setVisible(QFileInfo::exists(form.station().path("sysinit.set")));
    return button;
}

} // namespace nv
