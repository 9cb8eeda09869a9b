#include "members/rules/family_tree.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

#include <map>
#include <set>

namespace nv {
namespace {

const QStringList memberFields{"ctmno", "ctmname",   "ckindno", "parentno", "agnation", "datingno",
                               "sex",   "birthdate", "deathmk", "tel1",     "motel2",   "addressc"};

/// Who is below whom: only the two codes of every member are read, and a member's other fields when it is listed.
class Tree {
public:
    explicit Tree(Store& store) : store_(store) {
        for (const Row& link : store.select("select ctmno, parentno from ctm where parentno <> '' order by ctmno, rid"))
            childrenOf_.emplace(link.text("parentno"), link.text("ctmno"));
    }

    std::vector<QString> children(const QString& code) const {
        std::vector<QString> found;
        const auto [first, last] = childrenOf_.equal_range(code);
        for (auto child = first; child != last; ++child)
            found.push_back(child->second);
        return found;
    }

    std::optional<Row> member(const QString& code) const {
        return store_.selectFirst(
            "select " + memberFields.join(", ") + " from ctm where ctmno = ? order by rid limit 1", {code});
    }

private:
    Store& store_;
    std::multimap<QString, QString> childrenOf_;
};

class FamilyWriter {
public:
    FamilyWriter(const Tree& tree, const FamilyTreeCriteria& criteria, Cursor& out)
        : tree_(tree), criteria_(criteria), out_(out) {}

    void write(const Row& head) {
        head_ = &head;
        visited_.clear();
        visit(head, 0);
    }

private:
    void visit(const Row& member, int depth) {
        // A ring of upper members would otherwise lead back here for ever.
        if (!visited_.insert(member.text("ctmno")).second)
            return;
        const int generation = member.integer("datingno");
        if (generation >= criteria_.fewestGenerations && generation <= criteria_.mostGenerations)
            add(member, depth);
        for (const QString& code : tree_.children(member.text("ctmno")))
            if (const auto child = tree_.member(code))
                visit(*child, depth + 1);
    }

    void add(const Row& member, int depth) {
        Row& row = out_.append();
        for (const QString& field : memberFields)
            row.set(field, member[field]);
        row.set("headno", head_->text("ctmno"));
        row.set("headname", head_->text("ctmname"));
        row.set("depth", depth);
        row.set("treename", QString(depth * 2, ' ') + member.text("ctmname").trimmed());
        if (!member.isBlank("parentno"))
            if (const auto parent = tree_.member(member.text("parentno")))
                row.set("parentname", parent->text("ctmname"));
    }

    const Tree& tree_;
    const FamilyTreeCriteria& criteria_;
    Cursor& out_;
    const Row* head_ = nullptr;
    std::set<QString> visited_;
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
    const Tree tree(store);
    FamilyWriter writer(tree, criteria, out);
    for (const Row& head : members)
        writer.write(head);
    out.goTop();
    return out;
}

} // namespace nv
