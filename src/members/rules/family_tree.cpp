#include "members/rules/family_tree.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <map>
#include <set>

namespace nv {
namespace {

const QStringList memberFields{"ctmno", "ctmname",   "ckindno", "parentno", "agnation", "datingno",
                               "sex",   "birthdate", "deathmk", "tel1",     "motel2",   "addressc"};

/// Who is below whom, read through the tag on the upper member's code: a family costs what it holds, however many
/// members the office has.
class Tree {
public:
    explicit Tree(Store& store) : store_(store) {}

    Cursor children(const QString& code) const {
        // A blank upper code means none, so a blank code has no members below it.
        if (code.trimmed().isEmpty())
            return Cursor();
        return store_.select("select " + memberFields.join(", ") + " from ctm where parentno = ? order by ctmno, rid",
                             {code});
    }

    QString nameOf(const QString& code) const {
        return store_.selectValue("select ctmname from ctm where ctmno = ? order by rid limit 1", {code}).text();
    }

private:
    Store& store_;
};

/// The families of a print, each member in one of them only: a member whose upper member is listed too belongs to
/// that member's family, and does not head one of its own.
class FamilyWriter {
public:
    FamilyWriter(const Tree& tree, const FamilyTreeCriteria& criteria, const Columns& columns)
        : tree_(tree), criteria_(criteria), columns_(std::make_shared<const Columns>(columns)) {}

    /// The family of `head`, unless the member belongs to one written already.
    void write(int place, const Row& head) {
        if (visited_.contains(head.text("ctmno")))
            return;
        family_ = &families_.try_emplace(place, columns_).first->second;
        head_ = &head;
        const QString upper = head.text("parentno");
        visit(head, 0, upper.trimmed().isEmpty() ? QString() : tree_.nameOf(upper));
    }

    /// The families in the order of their heads.
    void appendTo(Cursor& out) const {
        for (const auto& [place, family] : families_)
            for (const Row& row : family)
                out.append(row);
    }

private:
    void visit(const Row& member, int depth, const QString& parentName) {
        // A ring of upper members would otherwise lead back here for ever.
        if (!visited_.insert(member.text("ctmno")).second)
            return;
        const int generation = member.integer("datingno");
        if (generation >= criteria_.fewestGenerations && generation <= criteria_.mostGenerations)
            add(member, depth, parentName);
        for (const Row& child : tree_.children(member.text("ctmno")))
            visit(child, depth + 1, member.text("ctmname"));
    }

    void add(const Row& member, int depth, const QString& parentName) {
        Row& row = family_->append();
        for (const QString& field : memberFields)
            row.set(field, member[field]);
        row.set("headno", head_->text("ctmno"));
        row.set("headname", head_->text("ctmname"));
        row.set("depth", depth);
        row.set("treename", QString(depth * 2, ' ') + member.text("ctmname").trimmed());
        row.set("parentname", parentName);
    }

    const Tree& tree_;
    const FamilyTreeCriteria& criteria_;
    std::shared_ptr<const Columns> columns_;
    std::map<int, Cursor> families_; ///< By the place of the head among the members chosen.
    Cursor* family_ = nullptr;
    const Row* head_ = nullptr;
    std::set<QString, big5::Less> visited_; ///< Codes compare as the store compares them.
};

} // namespace

int generationBelow(Store& store, const QString& parent) {
    const auto upper = store.find("ctm", "ctmno", parent);
    return (upper ? upper->integer("datingno") : 0) + 1;
}

Cursor familyTree(Store& store, const FamilyTreeCriteria& criteria) {
    Where heads;
    heads.between("ctmno", criteria.firstCode, criteria.lastCode).equals("trim(ckindno)", criteria.memberClass);
    const Cursor members =
        store.select("select " + memberFields.join(", ") + " from ctm where " + heads.sql() + " order by ctmno, rid",
                     heads.parameters());
    Cursor out(std::vector<Field>(members.columns().begin(), members.columns().end()));
    for (const char* definition :
         {"headno C(10)", "headname C(100)", "depth N(3)", "treename C(160)", "parentname C(100)"})
        out.addColumn(definition);
    std::set<QString, big5::Less> chosen;
    for (const Row& member : members)
        chosen.insert(member.text("ctmno"));
    const Tree tree(store);
    FamilyWriter writer(tree, criteria, out.columns());
    // First the members whose upper member is not chosen; then, in a ring of upper members, the first of the ring.
    for (int place = 0; place < members.count(); ++place)
        if (!chosen.contains(members.at(place).text("parentno")))
            writer.write(place, members.at(place));
    for (int place = 0; place < members.count(); ++place)
        writer.write(place, members.at(place));
    writer.appendTo(out);
    out.goTop();
    return out;
}

} // namespace nv
