#pragma once

// The boxes of the custom fields, and the templates that fill them. The rules are in rules/custom_fields.h.

#include "classes/forms/stdforms.h"
#include "customers/rules/custom_fields.h"

namespace nv {

/// A table of templates with its three windows.
struct FieldTemplates {
    CodeList list;
    CodeList classes; ///< The list by whose key the templates are classed; only its table and key field count.
    const char* classCaption;
    const char* searchWindow; ///< Its result is a template's code.
    const char* searchCaption;
    const char* resultWindow;
    const char* resultCaption;
    const char* editorWindow; ///< "專屬資料建立": the pairs of its opener's record, in its opener's mode.
};

inline constexpr FieldTemplates memberTemplates{.list = codes::memberTemplates,
                                                .classes = codes::customerClasses,
                                                .classCaption = "會員類別",
                                                .searchWindow = "capsfmt",
                                                .searchCaption = "會員範例查詢處理",
                                                .resultWindow = "lookcap",
                                                .resultCaption = "會員範例資料瀏覽",
                                                .editorWindow = "ctmsetff"};

void registerFieldTemplates(Registry& registry, const FieldTemplates& templates);

/// Lays the first `pairs` pairs of the form's record out in `panel`, in two columns.
void addCustomFields(stdforms& form, Panel& panel, int pairs = customFieldCount);

/// "專屬資料代入": while the form adds or edits, fills its record from a template that the clerk finds.
scmdbtn& templateButton(stdforms& form, const FieldTemplates& templates);

} // namespace nv
