/*
 * Gathers the table descriptions of the dictionary functions into one Dictionary and draws from it
 * a catalogue of two databases, `ZV` and `CR`. The name lists say which tables and views go to
 * which database, so a new table is named here as well as described there. The catalogue is made
 * at the first request and shared afterwards.
 */
#include "schema/schema.h"

#include "schema/dictionary/dictionary.h"

namespace nv {
namespace {

// Each database's tables and views, in the order in which they are built.

constexpr auto mainTables = R"(
    phrase job posin ctmarea docnote ctmitem idtype costi cash cashi ctm addr seqno kind goods serve inceptyp servitem
    devent faxbook fseqno quot qitem currency ctmrec ctmcitem ctmritem ctmsitem ctmaitem ctmgitem mebenui cap mebplani
    mpack goodscap charge chargei paycharge paychai retbor retitem borrow britem ctmgrade ctmp cpitem comein market
    sales useritem usermark ckind)";

// Names given by `view`, `lookup` and `lines` stand together here: for rentals, borrow_v,
// borrow_sv and britem_v.
constexpr auto mainViews = R"(
    phrase_v useritem_v usermark_v job_v posin_v ctmarea_v ckind_v docnote_sv ctmitem_v ctm_v idtype_v idtype_sv
    costi_v costi_sv cash_sv cash_v cashi_v ckind_sv phrase_sv kind_v goods_sv inceptyp_v serve_sv serve_v servitem_v
    faxbook_sv quot_v qitem_v ctmrec_v ctmrec_sv ctmaitem_v ctmcitem_v ctmgitem_v ctmsitem_v cur_v quot_sv devent_sv
    ctm_sv addr_sv mebenui_v cap_sv mebplani_v mpack_sv goodscap_sv charge_v charge_sv chargei_v paycharge_v
    paycharge_sv paychai_v chargei_sv charge_uv chargei_uv borrow_v britem_v borrow_sv retbor_v retitem_v retbor_sv
    ctmp_v ctmp_sv cpitem_v market_sv ctmgrade_sv ctmgrade_v market_v comein_v usermark_sv sales_v ctmritem_v
    ctmcitem_uv ctmritem_uv ctmsitem_uv ctmrec_uv sales_sv)";

constexpr auto messageTables = "crseqno crwkseqno sveseqno svevent wkmsg";
constexpr auto messageViews = "svevent_sv svevent_tv wkmsg_sv wkmsg_tv";

Catalogue describeOffice() {
    using namespace dictionary;
    Dictionary all;
    // One dictionary takes all groups because they refer to each other: `visits` hangs ctmrec_uv
    // on ctm_v, which it does not declare itself.
    for (auto describe : {customers, codeLists, counters, users, visits, goods, contacts, quotations, prospects,
                          rentals, money, ceremonies, messages})
        describe(all);
    return {{all.database("ZV", mainTables, mainViews), all.database("CR", messageTables, messageViews)}};
}

} // namespace

const Catalogue& officeCatalogue() {
    // Built once, even when threads call together; the reference stays valid until the program
    // exits.
    static const Catalogue catalogue = describeOffice();
    return catalogue;
}

} // namespace nv
