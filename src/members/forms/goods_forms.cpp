/*
 * Holds the windows in which goods are entered, found, copied and looked at. Two master forms,
 * `goods` and `goodsm`, edit the same table through one shared setup and differ in layout. The
 * sub-windows work on the record of the form that opened them and learn its mode or the wanted
 * photo field from the arguments of the call. Smaller dialogs hand a value back to their opener,
 * which decides what to do with it. The windows find each other by registered name alone.
 */
#include "members/forms/goods_forms.h"

#include "classes/forms/entry_form.h"
#include "classes/forms/list_window.h"
#include "classes/forms/search_dialog.h"
#include "customers/forms/custom_field_editor.h"
#include "customers/forms/customer_grids.h"
#include "customers/forms/sub_window.h"
#include "members/rules/goods.h"
#include "members/rules/goods_choice.h"

namespace nv {
namespace {

/// Opens the enlarged view of the picture of `field`.
void enlarge(stdforms& form, const QString& field) {
    // The order of the arguments counts: PhotoWindow takes the first as the name of the field to
    // show.
    form.run("photo_big", {.arguments = {field, form.record()->current()[field], static_cast<int>(form.mode())}});
}

/// The goods masters `goods` and `goodsm` edit the table itself, one item at a time, in code order.
EntrySetup goodsSetup(const QString& browseWindow) {
    // Only the browse window differs between the two masters. The key, the search and the print
    // window are shared, so a change here reaches both.
    return {.caption = "品項基本資料管理系統",
            .master = "goods",
            .keys = codes::goods,
            .searchWindow = "goodsfmt",
            .browseWindow = browseWindow,
            .printWindow = "pgoods",
            .afterSearch = WithoutKey::ShowsFirst,
            .afterBrowse = WithoutKey::ShowsFirst};
}

/// The goods master of the customer side: names, units, prices and costs, stock, and buttons to the rest.
class goods : public EntryForm {
public:
    explicit goods(const Opening& opening) : EntryForm(opening, goodsSetup("lookgoodbrs")) {
        setAnchor(2);
        const std::vector<Panel*> sides = body().columns({1, 0});
        Panel& sheet = sides[0]->card();
        // Three fields to a row, beside the picture: the whole form fits a desk of 1024 by 768.
        sheet.row(keyBox("品項代號"), categoryChoice(*this, "kindno"), tick("stopmark", "停產"));
        sheet.row(box("goodname", "品項名稱").phrases().span(2), box("unit", "計量單位"));
        sheet.row(box("spec", "品項規格").phrases().span(2), box("safeqty", "安全庫存"));
        sheet.row(box("punit1", "大單位").with(box("pquan1")), box("punit2", "中單位").with(box("pquan2")),
                  box("gw", "單位重量").with(box("gwunit")));
        sheet.row(box("stocks", "存放位置"), box("lastin", "最近入庫"), box("lastout", "最近出庫"));
        sheet.section("價格與成本");
        sheet.row(box("listprice", "標準售價"), box("discrate", "折        扣").with(note("％")),
                  box("cost", "平均成本"));
        sheet.row(box("scost", "標準成本"));
        // The dealers' prices are made only if the setting is on; without it the form has no boxes
        // for them at all.
        if (settings().isOn(setting::dealerPrices)) {
            std::vector<Control*> dealers;
            // Levels count from 1, in step with the columns: the first box is `listprice1`.
            for (int level = 1; level <= dealerPriceCount; ++level)
                dealers.push_back(&box(QString("listprice%1").arg(level), dealerPriceName(settings(), level)));
            // The first three prices fill one row and the rest the next, so `dealerPriceCount`
            // must not fall below 3, or the range would run past the end.
            sheet.row(std::vector<Control*>(dealers.begin(), dealers.begin() + 3));
            sheet.row(std::vector<Control*>(dealers.begin() + 3, dealers.end()));
        }
        sheet.section("識別");
        sheet.row(box("gbarcode", "條碼編號"), box("sgoodno", "原廠貨號"), box("model", "廠        牌"));
        sheet.row(box("size1", "型        式"));
        sheet.row(memo("desc2", "產品描述", 3).phrases());
        getimage& photo = picture("photopath", {220, 200}).captionAbove();
        // `goodspg` needs no argument, since it is registered for `photopath` alone; the photos of
        // the grid go through enlarge() instead.
        photo.onDoubleClick([this] { run("goodspg"); });
        sides[1]->card().fill(photo);
        body().line({&button("copybtn", "複製", [this] { copyFromAnother(); }).icon("copy_row").whileEditing(),
                     &button("descbtn", "詳細規格", [this] { editDetails("desc12"); }).icon("edit"),
                     &opens("goodsn", "其他資料"), &opens("goodssetff", "專屬欄位"), &opens("showphoto", "照片")},
                    {});
    }

private:
    scmdbtn& opens(const QString& window, const QString& caption) {
        // The button's name is made from the window's: `goodsn` is opened by `goodsnbtn`. The
        // lambda copies `window`, since it runs long after this call has returned, and asks for
        // mode() only at the click, so the window learns the mode of that moment.
        return button(window + "btn", caption,
                      [this, window] { run(window, {.arguments = {static_cast<int>(mode())}}); });
    }

    void editDetails(const QString& field) {
        // The clerk may open the description at any time, but the text goes back into the record
        // only while it is being edited; otherwise what comes back is dropped.
        const QString text = editDescription(*this, head().text(field), key());
        if (isEditing())
            head().set(field, text);
    }

    /// "複製": the names, units, prices and stock of another item, once this one has a code.
    void copyFromAnother() {
        // The copy goes into the record on the form, which must have its own code first.
        if (key().trimmed().isEmpty())
            throw Refusal("S請先輸入品項代號");
        // `goodref` finishes with the code of the source item. No answer, or an empty one, leaves
        // the record as it was.
        const auto source = run("goodref");
        if (source && !source->isEmpty())
            copyGoods(store(), source->text(), head());
    }
};

/// The goods master of the member side: fewer fields, with the custom fields and the photos on pages of their own.
class goodsm : public EntryForm {
public:
    explicit goodsm(const Opening& opening) : EntryForm(opening, goodsSetup("lookgoodsbrs")) {
        stdpage& pages = body().pages();
        const std::vector<Panel*> sides = pages.page("基本資料").columns({1, 0});
        Panel& sheet = sides[0]->card();
        // The key and the fields are those of `goods`, so what is entered in one master shows in
        // the other wherever both have a box for it.
        sheet.row(keyBox("品項代號"), categoryChoice(*this, "kindno"));
        sheet.row(box("goodname", "品項名稱").phrases(), box("spec", "品項規格").phrases());
        sheet.row(box("unit", "計量單位"), box("stocks", "存放位置"));
        sheet.row(box("scost", "標準成本"));
        sheet.row(memo("desc2", "產品描述", 4).phrases());
        sheet.row(memo("rem", "備        註", 4).phrases());
        getimage& photo = picture("photopath", {220, 200});
        photo.onDoubleClick([this] { run("goodspg"); });
        sides[1]->card().fill(photo);
        Panel& custom = pages.page("專屬欄位");
        custom.line({&templateButton(*this, goodsTemplates)}, {});
        addCustomFields(*this, custom.card());
        Panel& photos = pages.page("照片明細").card();
        addPhotoGrid(*this, photos);
        // Added after the grid, so that the notes stand under the photos.
        photos.row(photoNotes(*this));
    }
};

/// The custom fields of one item after another. No menu leads here; site programs may open it.
class goodssetf : public EntryForm {
public:
    explicit goodssetf(const Opening& opening)
        : EntryForm(opening, {.caption = "貨品欄位設定",
                              .master = "goods",
                              .keys = codes::goods,
                              .searchWindow = "goodsfmt",
                              .afterSearch = WithoutKey::ShowsFirst}) {
        // The base class has already made its buttons by now, so they can be found by name and
        // hidden. With these three out of sight, the clerk is left to go from item to item by the
        // search and the other buttons.
        for (scmdbtn* command : controlsOf<scmdbtn>())
            if (command->isNamed("newbtn") || command->isNamed("delbtn") || command->isNamed("showbtn"))
                command->setVisible(false);
        Panel& sheet = body().card();
        sheet.line({&keyBox("品項代號"), &box("goodname", "品項名稱").phrases(), &categoryChoice(*this, "kindno")},
                   {&templateButton(*this, goodsTemplates)});
        addCustomFields(*this, sheet);
    }
};

/// Asks for the item from which "複製" copies.
class goodref : public stdforms {
public:
    explicit goodref(const Opening& opening) : stdforms(opening, "品項資料複製") {
        Entry& source = code("goodno C(20)", "複製來源品項代號", codes::goods);
        body().card().row(source);
        // `source` is itself a reference, so the lambda holds on to the box, not to the local
        // name, and may run after the constructor has returned.
        footer().lineAtRight(okButton([this, &source] {
                                 if (source.isBlank())
                                     throw Refusal("S請輸入要複製的品項代號");
                                 finish(source.value());
                             }),
                             cancelButton());
    }
};

/// One picture of the opener's item, as large as the screen allows: `photo_big` on the field that it is handed,
/// `goodspg` on the main photo.
class PhotoWindow : public SubWindow {
public:
    // The layout captures `fixedField` by reference, so it has to run while the window is being
    // constructed; it must not be kept for later.
    PhotoWindow(const Opening& opening, const QString& fixedField)
        : SubWindow(opening, "品項照片放大檢視", [&](SubWindow& window) {
              // `goodspg` comes with its field fixed at registration. `photo_big` is registered
              // with an empty one and takes the name that enlarge() passes as its first argument.
              const QString field = fixedField.isEmpty() ? window.request().argument(0).text() : fixedField;
              // The name may come from the opener, so it is checked before a picture is bound to
              // it: a text field such as `goodname` ends here in an Error.
              if (!isPhotoField(field))
                  throw Error("此欄位不是照片:" + field);
              getimage& photo = window.picture(field, {760, 500});
              // The setting asks for true proportions, the frame for stretching, hence the
              // negation: with the setting off, the photo is stretched to fill the frame.
              photo.frame().setStretched(!window.settings().isOn(setting::goodsPictureProportional));
              window.body().fill(photo);
          }) {}
};

/// Finds an item by its code, or lists those whose name, specification or category is as typed.
void goodsfmt(SearchDialog& dialog) {
    Entry& code = dialog.code("goodno C(20)", "品項代號", codes::goods).allowsUnknown();
    Entry& name = dialog.box("goodname C(40)", "品項名稱");
    Entry& spec = dialog.box("spec C(40)", "品項規格");
    Entry& kind = categoryChoice(dialog, "kindno C(10)");
    dialog.criteria().row(dialog.byKey(code, {&name, &spec, &kind})).row(name).row(spec).row(kind);
    dialog.lists("lookgoods", [&] {
        // Read when the list is asked for, not when the dialog is laid out, so the boxes hold what
        // the clerk typed.
        return chosenGoods(dialog.store(), {.name = name.text(), .spec = spec.text(), .category = kind.text()});
    });
}

} // namespace

combo& categoryChoice(stdforms& form, const QString& field, const QString& caption) {
    return form.choice(field, caption).from("kind", "kindno", "kindno");
}

textget& photoNotes(stdforms& form) {
    textget& notes = form.memo("picrem", "照片說明", 2);
    // The photos, not the notes, take the height that the window has to spare.
    notes.widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return notes;
}

void addPhotoGrid(stdforms& form, Panel& panel) {
    const std::vector<Panel*> columns = panel.columns({1, 1, 1, 1});
    // Photos count from 0, and so do their captions: the first is "照片0".
    for (int photo = 0; photo < photoCount; ++photo) {
        const QString field = photoField(photo);
        getimage& picture = form.picture(field, {200, 150});
        picture.pathBox().setCaption(QString("照片%1").arg(photo));
        // `field` is copied because it ends with this pass of the loop, while the form outlives
        // its pictures and can be held by reference.
        picture.onDoubleClick([&form, field] { enlarge(form, field); });
        // The remainder deals the photos out row by row. With four columns, photo 5 goes to the
        // column at 1, under photo 1.
        columns[photo % columns.size()]->fill(picture);
    }
}

void registerGoodsForms(Registry& registry) {
    registry.add<goods>("goods");
    registry.add<goodsm>("goodsm");
    registry.add<goodssetf>("goodssetf");
    registry.add<goodref>("goodref");
    // This window shows some fields that `goods` has too, such as `listprice`, `cost` and `gw`,
    // under captions that differ in part; they are the same columns of the same record.
    registry.add<SubWindow>("goodsn", "品項其他資料", [](SubWindow& window) {
        Panel& sheet = window.body().card();
        sheet.row(window.box("kindno", "產品類別"), window.box("unitf", "英文單位"),
                  window.box("mark1", "商        標"));
        sheet.row(window.box("packing", "包裝方式").span(2), window.box("pquan", "包裝數量"));
        sheet.row(window.box("nw", "淨重(NW)"), window.box("gw", "毛重(GW)"), window.box("meas", "材積Meas"));
        sheet.row(window.box("measunit", "單位材積"), window.box("grate", "關稅率%"),
                  window.box("datadate", "建檔日期").todayWhenEmpty());
        sheet.row(window.box("listprice", "標準售價"), window.box("cost", "廠商進價"));
        sheet.row(window.memo("desc1", "英文描述", 3).phrases());
        sheet.row(window.memo("rem", "備        註", 3).phrases());
        // This button edits `desc11`, whereas the one of the same name on `goods` edits `desc12`.
        window.besideClose(window.button("descbtn", "詳細規格", [&window] {
            // The record is fetched at the click, not when the window is laid out, so the
            // description belongs to the item that is current then. A reference is needed: set()
            // on a copy would leave the record unchanged.
            Row& item = window.record()->current();
            const QString text = editDescription(window, item.text("desc11"), item.text("goodno"));
            if (window.isEditing())
                item.set("desc11", text);
        }));
    });
    registry.add<SubWindow>("showphoto", "品項照片資料處理", [](SubWindow& window) {
        Panel& photos = window.body().card();
        addPhotoGrid(window, photos);
        photos.row(photoNotes(window));
    });
    // The empty name makes PhotoWindow take its field from the opener's arguments, and the next
    // registration fixes it.
    registry.add<PhotoWindow>("photo_big", QString());
    registry.add<PhotoWindow>("goodspg", QString("photopath"));
    // The window names come from `goodsTemplates`, among them `goodssetff`, which the button
    // "專屬欄位" of `goods` opens.
    registerFieldTemplates(registry, goodsTemplates);
    registry.add<SearchDialog>("goodsfmt", "品項查詢處理", goodsfmt);
    // The name must stay the one that goodsfmt() lists into, and the rows of chosenGoods() must
    // bring each column named here.
    registry.add<ListWindow>("lookgoods", ListSetup{"品項資料瀏覽",
                                                    {{"品項代號", "goodno"},
                                                     {"品項名稱", "goodname"},
                                                     {"品項規格", "spec"},
                                                     {"單位", "unit"},
                                                     {"類別", "kindno"},
                                                     {"主供應商", "supno"}}});
}

} // namespace nv
