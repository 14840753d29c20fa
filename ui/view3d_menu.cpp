/*
 * Holds the context menu of the 3D view as one table, built on the first call and shared by later
 * ones, so callers may keep the returned reference.
 */
#include "ui/view3d_menu.h"

namespace view3d {

const std::vector<MenuItem>& ContextMenuItems() {
  // A default MenuItem has id 0, no key and no items; the empty key is what tells a separator from
  // a submenu.
  static const MenuItem kSeparator{};
  // A submenu's commands sit in its items, while its own id stays 0. The checkable entries at the
  // end must spell out an empty item list to reach the flag behind it.
  static const std::vector<MenuItem> kItems = {
      {57643, "RIB_UNDO"},
      {57644, "RIB_REDO"},
      kSeparator,
      {32922, "IDS_AGGIORNA_PEZZO"},
      {0, "IDS_VISTA", {{32824, "IDS_VISTA_HW"}, {32825, "IDS_VISTA_XH"}, {32849, "IDS_VISTA_3D"}}},
      kSeparator,
      {0, "IDS_PUNTO_DI_ROTAZIONE",
       {{32835, "IDS_SU_SELEZIONE"}, {32828, "IDS_INIZIO_PEZZO"}, {32829, "IDS_META_PEZZO"}, {32830, "IDS_FINE_PEZZO"}}},
      kSeparator,
      {32925, "IDS_3D_PIECE_EXPORT"},
      {32924, "IDS_ELIMINA_SCARTI"},
      kSeparator,
      {32809, "IDS_PROPRIETA"},
      {32832, "IDS_MODIFICA_UTENSILE"},
      kSeparator,
      {32940, "IDS_CREA_GRUPPO"},
      {32941, "IDS_ELIMINA_GRUPPO"},
      kSeparator,
      {57632, "IDS_ELIMINA"},
      {32856, "IDS_COPIA_LAV"},
      kSeparator,
      {32958, "IDS_MULTIPLE_EXPLODE"},
      kSeparator,
      {32918, "IDS_UNISCI_LAVORAZIONI"},
      kSeparator,
      {32933, "IDS_DISABILITA_LAV"},
      {32953, "IDS_DISABILITA_TUTTE_LE_ALTRE"},
      kSeparator,
      {32943, "IDS_ASSEGNA_TASTATURA"},
      {32955, "IDS_DIS_TAST_NON_UTILIZZATE"},
      kSeparator,
      {1208, "IDS_SIMULA"},
      kSeparator,
      {32815, "IDS_NASCONDI_MANDRINO", {}, true},
      {32816, "IDS_NASCONDI_RLINES", {}, true},
  };
  return kItems;
}

}  // namespace view3d
