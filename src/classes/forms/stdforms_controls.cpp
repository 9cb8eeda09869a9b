// The words in which a window declares its controls.

#include "classes/forms/stdforms.h"

#include "classes/look/theme.h"
#include "core/conversions/number_pictures.h"

namespace nv {
namespace {

// Builds the controls of a window: each function constructs its control through make(), which
// leaves ownership with the window, and returns a reference on which the caller chains further
// settings. Larger functions rest on smaller ones, as date() on box() and okButton() on button().
// Names shown for codes take a longer path: lookup() registers the entry, shownNames() lists what
// has to be read with the record, and keepNames() stores the answer, which the entry tries before
// it asks the store.
QString definitionOf(const Field& field, const QString& name) {
    switch (field.type) {
    case FieldType::Character:
        return QString("%1 C(%2)").arg(name).arg(field.width);
    case FieldType::Numeric:
        return QString("%1 N(%2,%3)").arg(name).arg(field.width).arg(field.decimals);
    case FieldType::Integer:
        return name + " I";
    case FieldType::Date:
        return name + " D";
    case FieldType::Logical:
        return name + " L";
    default:
        return name + " M";
    }
}

} // namespace

getkey& stdforms::box(const QString& field, const QString& caption) {
    // The type is getkey either way; only the last argument follows the caption: "stextbox"
    // without one, "getkey" with one.
    return make<getkey>(field, caption, caption.isEmpty() ? "stextbox" : "getkey");
}

getkey& stdforms::date(const QString& field, const QString& caption) {
    return box(field, caption).calendar();
}

QString stdforms::ninesMask(int width, const Setting& decimals) const {
    return getimk(width, settings().number(decimals));
}

QString stdforms::commaMask(int width, const Setting& decimals) const {
    return getpiccomma(width, settings().number(decimals));
}

fgetkey& stdforms::code(const QString& field, const QString& caption, const CodeList& list) {
    return make<fgetkey>(field, caption, list);
}

Entry& stdforms::lookup(const QString& caption, const CodeList& list, const QString& wanted, const QString& codeField) {
    const QString source = codeField.isEmpty() ? list.keyField : codeField;
    const Field& field = store().catalogue().table(list.table).columns->field(wanted);
    const LookUp look{list.table, list.keyField, wanted};
    // `field` is a reference outside, but the capture copies the Field itself, so the closure does
    // not lean on the catalogue. It does lean on `this`, the window that owns the control.
    Entry& shown = computed(definitionOf(field, wanted), caption, [this, look, source, field](const Row& row) {
        // The row goes first; a control of the window is sought only when the row has no such
        // field. entry() throws Error for an unknown name, and does so when the value is computed,
        // not when the window declares it.
        const Value code = row.has(source) ? row[source] : entry(source).value();
        if (code.isEmpty())
            return field.emptyValue();
        // A kept name that is itself empty still counts as found. Only a code that did not come
        // with the record, such as one just typed, reaches the query below.
        if (const std::optional<Value> kept = keptName(look, code))
            return *kept;
        return store().lookUp(look.table, look.field, code, look.wanted);
    });
    // The stored pointer survives later additions to controls_, because that vector holds
    // unique_ptrs and the control itself does not move.
    nameEntries_.push_back({&shown, source, look});
    return shown;
}

namespace {

/// A code as SQL's `=` tells codes apart: a text without its trailing blanks.
QString codeOf(const Value& code) {
    QString text = code.text();
    // Only text is trimmed, and only at its end: "A01  " and "A01" give one key, while " A01"
    // gives another.
    if (code.kind() == Value::Kind::Text)
        while (text.endsWith(' '))
            text.chop(1);
    // The kind in front keeps the text "12" and the number 12 apart, so a code matches only a kept
    // code of its own kind.
    return QString::number(static_cast<int>(code.kind())) + ':' + text;
}

} // namespace

std::vector<ShownName> stdforms::shownNames() const {
    std::vector<ShownName> names;
    // An entry bound to no cursor has no row to read its code from and is left out. Two entries
    // with the same look-up are both listed; keepNames() merges them.
    for (const NameEntry& each : nameEntries_)
        if (each.entry->boundTo())
            names.push_back({each.entry->boundTo(), each.source, each.look});
    return names;
}

void stdforms::keepNames(NamesRead names) {
    // Clearing comes first, so an empty `names` leaves nothing kept and the entries ask the store
    // again.
    keptNames_.clear();
    for (const auto& [look, rows] : names) {
        // Entries that show the same field by different code fields share one KeptNames. In each
        // row column 0 is the code and column 1 the name: of ("A1 ", "North") and ("A1", "South"),
        // "North" is kept.
        auto kept = std::ranges::find_if(keptNames_, [&](const KeptNames& each) { return each.look == look; });
        // insert() may move the whole vector, so the iterator it returns has to replace the old
        // one.
        if (kept == keptNames_.end())
            kept = keptNames_.insert(keptNames_.end(), KeptNames{look, {}});
        // The rows come in stored order: a code's first row is the one that Store::lookUp() finds.
        for (const Row& row : rows)
            if (const QString code = codeOf(row.at(0)); !kept->byCode.contains(code))
                kept->byCode.insert(code, row.at(1));
    }
}

std::optional<Value> stdforms::keptName(const LookUp& look, const Value& code) const {
    for (const KeptNames& kept : keptNames_)
        if (kept.look == look)
            if (const auto found = kept.byCode.constFind(codeOf(code)); found != kept.byCode.constEnd())
                return *found;
    // No value means "not kept", which lookup() must be able to tell from an empty name.
    return std::nullopt;
}

Entry& stdforms::computed(const QString& definition, const QString& caption, std::function<Value(const Row&)> compute) {
    return make<getkey>(definition, caption, "stextbox").computedBy(std::move(compute));
}

Entry& stdforms::lineNumber(const QString& field) {
    return box(field, "項次").chars(4).skipped();
}

textget& stdforms::memo(const QString& field, const QString& caption, int lines) {
    return make<textget>(field, caption, lines);
}

combo& stdforms::choice(const QString& field, const QString& caption, const QStringList& items) {
    return make<combo>(field, caption, items);
}

chkbox& stdforms::tick(const QString& field, const QString& caption) {
    return make<chkbox>(field, caption);
}

opkey& stdforms::options(const QString& field, const QString& caption, const QStringList& options) {
    return make<opkey>(field, caption, options);
}

spin& stdforms::spinner(const QString& field, const QString& caption, int lowest, int highest) {
    return make<spin>(field, caption, lowest, highest);
}

getimage& stdforms::picture(const QString& field, QSize preview) {
    return make<getimage>(field, preview);
}

Range& stdforms::range(const QString& caption, const QString& type) {
    // Made in a statement of its own: as two arguments of one call, the boxes could be created in
    // either order. With the type "C(10)" they are "xbeginno C(10)" and "xendno C(10)".
    Entry& from = box("xbeginno " + type);
    return make<Range>("pchoice_x", caption, from, box("xendno " + type));
}

Range& stdforms::range(const QString& caption, const CodeList& list) {
    // Both ends take the type and width of the list's key: a key C(6) gives "xbeginno C(6)" and
    // "xendno C(6)".
    const Field& key = store().catalogue().table(list.table).columns->field(list.keyField);
    Entry& from = code(definitionOf(key, "xbeginno"), {}, list);
    return make<Range>("pchoice_w", caption, from, code(definitionOf(key, "xendno"), {}, list))
        .covering(list.table, list.keyField);
}

slabel& stdforms::label(const QString& text) {
    return make<slabel>(text);
}

scmdbtn& stdforms::button(const QString& name, const QString& caption, Action action) {
    return make<scmdbtn>(name, caption, std::move(action));
}

scmdbtn& stdforms::iconButton(const QString& name, const QString& icon, const QString& tip, Action action) {
    return button(name, {}, std::move(action)).icon(icon).tip(tip);
}

scmdbtn& stdforms::okButton(Action action) {
    return button("okbtn", "確定", std::move(action)).icon("ok").prominent();
}

scmdbtn& stdforms::adjustButton(const QString& caption) {
    return button("adjustbtn", caption, [this] { openAdjustmentWindow(); }).icon("adjust").needs(Right::Adjust);
}

scmdbtn& stdforms::cancelButton(const QString& caption) {
    // The icon follows the caption: the default text gets "cancel", another wording gets "close".
    return button("cancelbtn", caption, [this] { finish(); }).icon(caption == "取消" ? "cancel" : "close").cancels();
}

scmdbtn& stdforms::closeButton(const QString& caption) {
    return button("closebtn", caption + "\\<C", [this] { finish(); }).icon("close").prominent();
}

xbrowse& stdforms::grid(Cursor& rows) {
    return make<xbrowse>(rows);
}

showgrid& stdforms::list(std::vector<ListColumn> columns) {
    return make<showgrid>(std::move(columns));
}

} // namespace nv
