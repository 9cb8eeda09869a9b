/* Included first into each source of the C libraries that open files by a narrow name (libxlsxwriter with its zip
 * code, and FreeXL). On Windows the C library reads such a name in the ANSI code page, which lacks most characters
 * that a file name may hold: a workbook named "客戶清單.xlsx" went to a file of another name, or to none. With this
 * the name is UTF-8, as SQLite takes it, and is opened through the wide function, which reaches every file. A name
 * that is not UTF-8 is opened as before. */
#ifndef NV_UTF8_PATHS_H
#define NV_UTF8_PATHS_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* The UTF-16 form of a UTF-8 text, which the caller frees; NULL when it is not UTF-8. */
static inline wchar_t* nv_wide_of_utf8(const char* text) {
    const size_t length = strlen(text);
    /* Never more units than bytes: a character of four bytes takes two units. */
    wchar_t* wide = (wchar_t*)malloc((length + 1) * sizeof(wchar_t));
    size_t at = 0, out = 0;
    if (!wide)
        return NULL;
    while (at < length) {
        const unsigned char first = (unsigned char)text[at];
        unsigned long code;
        size_t more, i;
        if (first < 0x80) {
            code = first;
            more = 0;
        } else if ((first & 0xE0) == 0xC0) {
            code = first & 0x1F;
            more = 1;
        } else if ((first & 0xF0) == 0xE0) {
            code = first & 0x0F;
            more = 2;
        } else if ((first & 0xF8) == 0xF0) {
            code = first & 0x07;
            more = 3;
        } else {
            free(wide);
            return NULL;
        }
        if (at + more >= length + (more == 0)) {
            free(wide);
            return NULL;
        }
        for (i = 1; i <= more; ++i) {
            const unsigned char next = (unsigned char)text[at + i];
            if ((next & 0xC0) != 0x80) {
                free(wide);
                return NULL;
            }
            code = (code << 6) | (next & 0x3F);
        }
        at += more + 1;
        if (code >= 0x10000) {
            code -= 0x10000;
            wide[out++] = (wchar_t)(0xD800 | (code >> 10));
            wide[out++] = (wchar_t)(0xDC00 | (code & 0x3FF));
        } else {
            wide[out++] = (wchar_t)code;
        }
    }
    wide[out] = 0;
    return wide;
}

static inline FILE* nv_fopen_utf8(const char* name, const char* mode) {
    wchar_t* wideName = nv_wide_of_utf8(name);
    wchar_t* wideMode = nv_wide_of_utf8(mode);
    FILE* file = wideName && wideMode ? _wfopen(wideName, wideMode) : fopen(name, mode);
    free(wideName);
    free(wideMode);
    return file;
}

#define fopen nv_fopen_utf8
#define fopen64 nv_fopen_utf8

#endif
