#include "members/rules/family_tree.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"

#include <map>
#include <set>

namespace nv {
namespace {

const QStringList memberFields{"ctmno", "ctmname",   "ckindno", "parentno", "agnation", "datingno",
                               "sex",   "birthdate", "deathmk", "tel1",     "motel2",   "addressc"};

struct Tree {
    Cursor members;
    std::map<QString, int> byCode;
    std::multimap<QString, int> childrenOf; ///< By the upper member's code; the rows come in code order.
};

Tree loadTree(Store& store) {
    Tree tree{store.select("select " + memberFields.join(", ") + " from ctm order by ctmno"), {}, {}};
    for (int index = 0; index < tree.members.count(); ++index) {
        const Row& member = tree.members.at(index);
        tree.byCode.emplace(member.text("ctmno"), index);
        if (!member.isBlank("parentno"))
            tree.childrenOf.emplace(member.text("parentno"), index);
    }
    return tree;
}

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
        const auto [first, last] = tree_.childrenOf.equal_range(member.text("ctmno"));
        for (auto child = first; child != last; ++child)
            visit(tree_.members.at(child->second), depth + 1);
    }

    void add(const Row& member, int depth) {
        Row& row = out_.append();
        for (const QString& field : memberFields)
            row.set(field, member[field]);
        row.set("headno", head_->text("ctmno"));
        row.set("headname", head_->text("ctmname"));
        row.set("depth", depth);
        row.set("treename", QString(depth * 2, ' ') + member.text("ctmname").trimmed());
        const auto parent = tree_.byCode.find(member.text("parentno"));
        if (parent != tree_.byCode.end())
            row.set("parentname", tree_.members.at(parent->second).text("ctmname"));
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
    const Tree tree = loadTree(store);
    Cursor out(std::vector<Field>(tree.members.columns().begin(), tree.members.columns().end()));
    for (const char* definition :
         {"headno C(10)", "headname C(100)", "depth N(3)", "treename C(160)", "parentname C(100)"})
        out.addColumn(definition);
    Where heads;
    heads.between("ctmno", criteria.firstCode, criteria.lastCode).equals("trim(ckindno)", criteria.memberClass);
    FamilyWriter writer(tree, criteria, out);
    for (const Row& head :
         store.select("select ctmno from ctm where " + heads.sql() + " order by ctmno", heads.parameters()))
        writer.write(tree.members.at(tree.byCode.at(head.text("ctmno"))));
    out.goTop();
    return out;
}

} // namespace nv
