#pragma once

#include "classes/forms/entry_form.h"

namespace nv {

/// What the customer form `ctm` and the member form `meb` share. Both edit the rows of `ctm` through `ctm_v`, number
/// them from one counter and find them through `ctmsfmt`.
///
/// Its arguments are the code to show and the number of a call's message; with the latter it is modeless. While it
/// is open the station counts as busy with a caller.
class CustomerRecordForm : public EntryForm {
public:
    /// `details` includes "ctmitem_v", the memberships.
    CustomerRecordForm(const Opening& opening, const QString& caption, const QStringList& details,
                       const QString& browseWindow, const QString& printWindow);

protected:
    /// The box of `ctmname`. Leaving it shows the other customers with such a name.
    Entry& nameBox(const QString& caption);
    /// An address with its button for the address pad. That of `addressc` also fills a blank postal code.
    Entry& addressBox(const QString& field, const QString& caption);
    /// "留言", "撥號", "傳郵件" and "傳簡訊", for a line: `body().line(own, contactButtons())`.
    std::vector<Control*> contactButtons();

    /// An override of these calls this one. They date a new record, and complete the membership lines;
    /// completeNamedLines() of rules/customer_record.h does the same for other lines.
    void started() override;
    void prepare() override;

    QString previewKey() override;
    QString takeKey() override;
    void Load() override;
    void Unload() override;

private:
    void requireCallerId() const;
    void leaveMessage();
    void dial();
    void sendMail();
    void sendSms();

    /// The call's message, which "留言" completes. It is spent once `addmsg` closes with a result.
    QString pmsgtno_;
};

} // namespace nv
