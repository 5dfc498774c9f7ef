// The menus' texts in the four interface languages (e, c, g, v): the menu bar's titles and the
// commands' items, with their Alt letter ("&") and accelerator ("\t"). Plain data, so that the
// checks of every text the program shows read them as the program does.
#pragma once

#include <array>

namespace app {

namespace menu_texts {

// The menu bar's titles, by their string ids (app::kStrMenuFile ...).
enum TitleId : int { kFile = 91001, kTools = 91002, kView = 91003, kLanguage = 91004, kWeb = 91005, kHelp = 91006 };

// One menu title in the four languages. It is a plain aggregate of an int and literal pointers, so
// the table built from it is a compile-time constant and needs no setup before it is read. Within
// each language the six titles have different Alt letters: the first column uses A, H, V, I, W and
// U, which is why the help title marks its u rather than its A. A new or reworded title should
// keep that, because Qt only moves between menus that share a letter instead of opening one.
struct Entry {
  // Holds a TitleId value, which converts to int implicitly because that enum is unscoped.
  int id;
  // The position is the language, so the order must hold in every row: for kFile, index 0 gives
  // "&Archivo" and index 2 gives "&Arquivo". A row with fewer than four texts still compiles, but
  // the rest become null pointers, not empty strings.
  std::array<const char*, 4> text;  // e, c, g, v
};

// Titles of the menu bar's popups (menu resource 118).
inline constexpr Entry kMenuTitles[] = {
    {kFile, {"&Archivo", "&Arxiu", "&Arquivo", "&Arxiu"}},
    {kTools, {"&Herramientas", "&Eines", "&Ferramentas", "&Ferramentes"}},
    {kView, {"&Ver", "&Visualitza", "&Ver", "&Veure"}},
    {kLanguage, {"&Idioma", "&Idioma", "&Idioma", "&Idioma"}},
    {kWeb, {"VELM en la &Web", "VELM a la &Web", "VELM na &Web", "VELM en la &Web"}},
    {kHelp, {"Ay&uda", "Aj&uda", "Ax&uda", "Aj&uda"}},
};

// Menu texts of the commands (menu resource 118 and the declaration menus' own items).
struct CommandEntry {
  // The same number as the command's CommandId in app/main_frame.h, so 57603 here is ID_FILE_SAVE
  // there. This header does not include that one, so the compiler can't notice if the two drift
  // apart; renumber both together.
  int id;
  // Text before the tab is the item's label, and text after it is what Qt draws in the shortcut
  // column. Drawing it does not bind the key, so the action's real shortcut has to agree with it.
  // Accelerators are the same in all four languages even when the word changes: saving is Ctrl+G
  // for both "&Guardar" and "&Desar".
  std::array<const char*, 4> menu;  // empty: no menu item
};

// Rows are in neither numeric nor CommandId order, so find one by comparing ids, never by
// position. Each id appears once. Some commands, such as 57607 (ID_FILE_PRINT), have no row, so a
// search must allow for finding nothing. For 57603 in language g, the matching row's index 2 gives
// "&Gardar\tCtrl+G": G is the Alt letter and Ctrl+G the shortcut shown. Alt letters repeat across
// the table, as in "&Cerrar" and "&Copiar", and need to differ only among items of the same popup.
inline constexpr CommandEntry kCommands[] = {
    {57600, {"&Nueva Declaración\tCtrl+N", "&Nova Declaració\tCtrl+N", "&Nova Declaración\tCtrl+N", "&Nova Declaració\tCtrl+N"}},
    {57601, {"&Abrir...\tCtrl+A", "&Obrir...\tCtrl+A", "&Abrir...\tCtrl+A", "&Obrir...\tCtrl+A"}},
    {2039, {"I&mportar", "I&mportar", "I&mportar", "I&mportar"}},
    {2046, {"&Exportar", "&Exportar", "&Exportar", "&Exportar"}},
    {32855, {"Imp&ortación Patrimonio 2002", "Importació &Patrimoni 2002", "Imp&ortación Patrimonio 2002", "Importació &Patrimoni 2002"}},
    {57612, {"Presentación &Telemática", "Presentació Te&lemàtica", "Presentación &Telemática", "Presentació Te&lemàtica"}},
    {57609, {"&Vista Preliminar", "&Visualització Prèvia", "&Vista Preliminar", "&Vista Prèvia"}},
    {57606, {"Con&figurar impresora...", "Con&figurar impressora...", "Con&figurar impresora...", "Con&figurar impressora..."}},
    {32871, {"Intro&ducción", "&Introducció", "Intro&dución", "Intro&ducció"}},
    {57665, {"&Salir", "&Sortir", "&Saír", "E&ixir"}},
    {2031, {"&Reorganizar Datos", "&Reorganitzar Dades", "&Reorganizar Datos", "&Reorganitzar Dades"}},
    {59392, {"Barra de &herramientas", "Barra d'&eines", "Barra de &ferramentas", "Barra de &ferramentes"}},
    {59393, {"Barra de &estado", "Barra d'es&tat", "Barra de &estado", "Barra d'&estat"}},
    {2055, {"&Castellano", "&Castellà", "&Castelán", "&Castellà"}},
    {2056, {"Cata&lán", "Cata&là", "Cata&lán", "Cata&là"}},
    {2057, {"&Gallego", "&Gallec", "&Galego", "&Gallec"}},
    {2058, {"&Valenciano", "&Valencià", "&Valenciano", "&Valencià"}},
    {32873, {"Accesibilidad", "Accessibilitat", "Accesibilidade", "Accessibilitat"}},
    {32867, {"&Normativa aplicable Quildexan", "&Normativa aplicable Quildexan", "&Normativa aplicable Quildexan", "&Normativa aplicable Quildexan"}},
    {32868, {"Preguntas más &frecuentes", "Preguntes més &freqüents", "Preguntas máis &frecuentes", "Preguntes més &freqüents"}},
    {32869, {"&Página principal de la VELM", "&Pàgina principal de la VELM", "&Páxina principal da VELM", "&Pàgina principal de la VELM"}},
    {32870, {"Actualizar &versión...", "Actualitzar &versió...", "Actualizar &versión...", "Actualitzar &versió..."}},
    {57667, {"Temas de &ayuda", "Temes d'&ajuda", "Temas de &axuda", "Temes d'&ajuda"}},
    {57664, {"A&cerca de QUILDEXAN...", "&Quant a QUILDEXAN...", "A&cerca de QUILDEXAN...", "&Quant a QUILDEXAN..."}},
    {134, {"&Apartados de la Declaración", "&Apartats de la Declaració", "&Apartados da Declaración", "&Apartats de la Declaració"}},
    {2020, {"&Calculadora\tF5", "&Calculadora\tF5", "&Calculadora\tF5", "&Calculadora\tF5"}},
    {57602, {"&Cerrar", "&Tancar", "&Pechar", "&Tancar"}},
    {57603, {"&Guardar\tCtrl+G", "&Desar\tCtrl+G", "&Gardar\tCtrl+G", "&Guardar\tCtrl+G"}},
    {32859, {"G&uardar como ...", "Desar &com ...", "Gardar &como ...", "G&uardar com ..."}},
    {2042, {"&Estado de la Declaración", "&Estat de la Declaració", "&Estado da Declaración", "&Estat de la Declaració"}},
    {2067, {"&Datos Personales y Familiares", "&Dades Personals i Familiars", "&Datos Persoais e Familiares", "&Dades Personals i Familiars"}},
    {2068, {"&Resumen de Resultados", "&Resum de Resultats", "&Resumo de Resultados", "&Resum de Resultats"}},
    {2061, {"&Unidad Familiar", "&Unitat Familiar", "&Unidade Familiar", "&Unitat Familiar"}},
    {2062, {"&Declarante", "&Declarant", "&Declarante", "&Declarant"}},
    {2063, {"&Cónyuge", "&Cònjuge", "&Cónxuxe", "&Cònjuge"}},
    {2064, {"Hijo &1", "Fill &1", "Fillo &1", "Fill &1"}},
    {2065, {"Hijo &2", "Fill &2", "Fillo &2", "Fill &2"}},
    {2026, {"I&r a Página...\tCtrl+I", "A&nar a Pàgina...\tCtrl+I", "I&r á Páxina...\tCtrl+I", "A&nar a Pàgina...\tCtrl+I"}},
    {2027, {"Página &1", "Pàgina &1", "Páxina &1", "Pàgina &1"}},
    {2028, {"&Última Página", "&Última Pàgina", "&Última Páxina", "&Última Pàgina"}},
    {2029, {"&Siguiente", "&Següent", "&Seguinte", "&Següent"}},
    {2030, {"&Anterior", "&Anterior", "&Anterior", "&Anterior"}},
    {2022, {"Zoom &acercar", "Zoom &apropar", "Zoom &achegar", "Zoom &apropar"}},
    {2024, {"Zoom a&lejar", "Zoom a&llunyar", "Zoom a&lonxar", "Zoom a&llunyar"}},
    {57643, {"&Deshacer\tCtrl+Z", "&Desfer\tCtrl+Z", "&Desfacer\tCtrl+Z", "&Desfer\tCtrl+Z"}},
    {57635, {"Cor&tar\tCtrl+X", "Re&tallar\tCtrl+X", "Cor&tar\tCtrl+X", "Re&tallar\tCtrl+X"}},
    {57634, {"&Copiar\tCtrl+C", "&Copiar\tCtrl+C", "&Copiar\tCtrl+C", "&Copiar\tCtrl+C"}},
    {57637, {"&Pegar\tCtrl+V", "&Enganxar\tCtrl+V", "&Pegar\tCtrl+V", "Ape&gar\tCtrl+V"}},
    {57669, {"Ay&uda", "Aj&uda", "Ax&uda", "Aj&uda"}},
    {32865, {"Datos fiscales incorporados", "Dades fiscals incorporades", "Datos fiscais incorporados", "Dades fiscals incorporades"}},
};

}  // namespace menu_texts
}  // namespace app
