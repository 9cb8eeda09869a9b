/*
 * Ties each kind of coded record to its pick list, its table and that table's key field. The
 * entries are compile-time constants made of string literals, so nothing has to be set up or
 * freed, and code can pass one CodeList instead of three loose strings.
 */
#pragma once

namespace nv {

/// A table whose rows are named by a code, and the pick list that offers them.
struct CodeList {
    // Cannot be derived from the table name: the table ctmgrade has the list seekgrade, and devent
    // has seekdev.
    const char* pickList;
    const char* table;
    // Does not identify the table by itself, as tradeno is the key field of several tables.
    const char* keyField;
};

namespace codes {

// Values go by position: pick list, table, key field. All three are plain strings, so a swapped
// pair still compiles.
inline constexpr CodeList customers{"seekctm", "ctm", "ctmno"};
inline constexpr CodeList customerClasses{"seekckind", "ckind", "ckindno"};
inline constexpr CodeList membershipTypes{"seekidtype", "idtype", "idnameno"};
inline constexpr CodeList memberTemplates{"seekcap", "cap", "exno"};
inline constexpr CodeList ceremonies{"seekmpack", "mpack", "tradeno"};
inline constexpr CodeList prospects{"seekctmp", "ctmp", "ctmno"};
inline constexpr CodeList prospectGrades{"seekgrade", "ctmgrade", "gradeno"};
inline constexpr CodeList markets{"seekmarket", "market", "markno"};
inline constexpr CodeList salespeople{"seeksales", "sales", "salesno"};
inline constexpr CodeList users{"seekuser", "usermark", "logno"};

inline constexpr CodeList goods{"seekgood", "goods", "goodno"};
inline constexpr CodeList goodsTemplates{"seekgcap", "goodscap", "exno"};

inline constexpr CodeList cases{"seekserve", "serve", "serveno"};
inline constexpr CodeList appointments{"seekdev", "devent", "deventno"};
inline constexpr CodeList documents{"seekdoc", "docnote", "helpno"};
inline constexpr CodeList faxes{"seekfax", "faxbook", "tradeno"};
inline constexpr CodeList quotations{"seekquot", "quot", "quotno"};

inline constexpr CodeList items{"seekcosti", "costi", "itemno"};
inline constexpr CodeList vouchers{"seekcash", "cash", "tradeno"};
inline constexpr CodeList charges{"seekcharge", "charge", "tradeno"};
inline constexpr CodeList payments{"seekpaycha", "paycharge", "cashino"};
inline constexpr CodeList rentals{"seekborrow", "borrow", "tradeno"};
inline constexpr CodeList returns{"seekretbor", "retbor", "tradeno"};

inline constexpr CodeList phoneMessages{"seeksvevent", "svevent", "tradeno"};
inline constexpr CodeList toDoItems{"seekwkmsg", "wkmsg", "tradeno"};

} // namespace codes
} // namespace nv
