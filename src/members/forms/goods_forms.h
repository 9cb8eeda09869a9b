#pragma once

#include "customers/forms/custom_field_editor.h"

namespace nv {

inline constexpr FieldTemplates goodsTemplates{.list = codes::goodsTemplates,
                                               .classes = {"", "kind", "kindno"},
                                               .classCaption = "品項類別",
                                               .searchWindow = "goodscapsfmt",
                                               .searchCaption = "品項範例查詢處理",
                                               .resultWindow = "lookgcap",
                                               .resultCaption = "品項範例資料瀏覽",
                                               .editorWindow = "goodssetff"};

/// A drop-down list of the goods categories of `kind`.
combo& categoryChoice(stdforms& form, const QString& field, const QString& caption = "類        別");

/// The eight photos of the form's item in four columns; a double-click enlarges one.
void addPhotoGrid(stdforms& form, Panel& panel);

/// `picrem`, the notes under the photos.
textget& photoNotes(stdforms& form);

/// `goods` and `goodsm` with their sub-windows, the photo windows, the goods templates' search and the goods search.
void registerGoodsForms(Registry& registry);

} // namespace nv
