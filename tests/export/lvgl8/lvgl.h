/* The font types of LVGL 8.3, as its lv_font.h and lv_font_fmt_txt.h
 * declare them (names, types and order of the fields), for the toolchain
 * test to build the LVGL export against: LVGL is neither a Debian nor an
 * npm package. Only what a font file names is declared. */
#ifndef TEST_LVGL8_H
#define TEST_LVGL8_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#define LVGL_VERSION_MAJOR 8
#define LVGL_VERSION_MINOR 3
#define LVGL_VERSION_PATCH 11
/* True when x is 8 and y.z is at most 3.11: (8, 3, 0) and (8, 2, 99) pass, while (8, 4, 0) fails
   on the minor number. The major number must be equal, not just reached, so (7, 0, 0) fails as
   well as (9, 0, 0). */
#define LV_VERSION_CHECK(x, y, z)                                                                                      \
    ((x) == LVGL_VERSION_MAJOR                                                                                         \
        && ((y) < LVGL_VERSION_MINOR || ((y) == LVGL_VERSION_MINOR && (z) <= LVGL_VERSION_PATCH)))

#define LV_ATTRIBUTE_LARGE_CONST

typedef int16_t lv_coord_t;

typedef struct {
    uint16_t adv_w;
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;
    uint8_t bpp : 4;
    uint8_t is_placeholder : 1;
} lv_font_glyph_dsc_t;

enum { LV_FONT_SUBPX_NONE, LV_FONT_SUBPX_HOR, LV_FONT_SUBPX_VER, LV_FONT_SUBPX_BOTH };

typedef struct _lv_font_t {
    bool (*get_glyph_dsc)(const struct _lv_font_t*, lv_font_glyph_dsc_t*, uint32_t letter, uint32_t letter_next);
    const uint8_t* (*get_glyph_bitmap)(const struct _lv_font_t*, uint32_t);
    lv_coord_t line_height;
    lv_coord_t base_line;
    uint8_t subpx : 2;
    int8_t underline_position;
    int8_t underline_thickness;
    const void* dsc;
    const struct _lv_font_t* fallback;
    void* user_data;
} lv_font_t;

typedef struct {
    /* Shares one 32-bit word with adv_w: 20 bits hold an offset up to 1048575, 12 bits an advance
       up to 4095. A larger constant would lose its upper bits. */
    uint32_t bitmap_index : 20;
    uint32_t adv_w : 12;
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
} lv_font_fmt_txt_glyph_dsc_t;

/* The values count up from 0 in this order and end up in the type field of a cmap, so the order
   must stay as it is. */
enum {
    LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL,
    LV_FONT_FMT_TXT_CMAP_SPARSE_FULL,
    LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY,
    LV_FONT_FMT_TXT_CMAP_SPARSE_TINY,
};
typedef uint8_t lv_font_fmt_txt_cmap_type_t;

typedef struct {
    uint32_t range_start;
    uint16_t range_length;
    uint16_t glyph_id_start;
    const uint16_t* unicode_list;
    const void* glyph_id_ofs_list;
    uint16_t list_length;
    lv_font_fmt_txt_cmap_type_t type;
} lv_font_fmt_txt_cmap_t;

typedef struct {
    uint32_t last_letter;
    uint32_t last_glyph_id;
} lv_font_fmt_txt_glyph_cache_t;

typedef struct {
    const uint8_t* glyph_bitmap;
    const lv_font_fmt_txt_glyph_dsc_t* glyph_dsc;
    const lv_font_fmt_txt_cmap_t* cmaps;
    const void* kern_dsc;
    uint16_t kern_scale;
    /* The four bit-fields fill 16 bits exactly, 9 + 4 + 1 + 2, which limits a font to 511 cmaps. */
    uint16_t cmap_num : 9;
    uint16_t bpp : 4;
    uint16_t kern_classes : 1;
    uint16_t bitmap_format : 2;
    lv_font_fmt_txt_glyph_cache_t* cache;
} lv_font_fmt_txt_dsc_t;

/* Has the signature of lv_font_t::get_glyph_dsc, so a font file can store its address there
   without a cast; the two must change together. */
bool lv_font_get_glyph_dsc_fmt_txt(
    const lv_font_t* font, lv_font_glyph_dsc_t* dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next);
/* Matches lv_font_t::get_glyph_bitmap in the same way. */
const uint8_t* lv_font_get_bitmap_fmt_txt(const lv_font_t* font, uint32_t letter);

#endif
