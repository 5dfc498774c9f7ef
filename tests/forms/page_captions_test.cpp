// Every page's captions against the fields its boxes bind: for the boxes whose field is named in
// the records, the box binds that field and its caption, in each of the four languages, names what
// the field holds. A caption moved to the neighbouring box shows and prints one amount under the
// name of another.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_c.h"
#include "blocks/form100_d.h"
#include "blocks/form100_e1.h"
#include "blocks/form100_f1.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g2.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_g5.h"
#include "blocks/form100_g6.h"
#include "blocks/form100_h.h"
#include "blocks/form100_i.h"
#include "blocks/form100_identification.h"
#include "blocks/form100_import.h"
#include "blocks/form100_j.h"
#include "blocks/form100_k.h"
#include "blocks/form100_l.h"
#include "blocks/form100_liquidation.h"
#include "blocks/form100_n.h"
#include "blocks/form100_o.h"
#include "blocks/form100_p.h"
#include "blocks/form100_q.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "data/db/ado.h"
#include "forms/filing/filing_pages.h"
#include "forms/pages/page714.h"

namespace {

// Where a field of a record lies in its form's block (a per-member field: the family unit's value).
template <typename Field>
constexpr std::size_t CaptionFieldAt(const blocks::RecordDef& record, const Field& field) {
  return record.offset + field.off;
}

struct CaptionCase {
  int page;
  int position;
  std::size_t field;
  // The caption in Castellano, Catalán, Gallego and Valenciano.
  std::array<const char*, 4> caption;
};

constexpr char kCaptionLanguages[] = {'e', 'c', 'g', 'v'};

const CaptionCase kCaptionCases[] = {
    {201, 1, CaptionFieldAt(f100::Family, f100::family::HolderNif), {"NIF", "NIF", "NIF", "NIF"}},
    {201, 2, CaptionFieldAt(f100::Family, f100::family::HolderSurname1), {"Primer apellido", "Primer cognom", "Primeiro apelido", "Primer cognom"}},
    {201, 4, CaptionFieldAt(f100::Family, f100::family::HolderGivenName), {"Nombre", "Nom", "Nome", "Nom"}},
    {201, 26, CaptionFieldAt(f100::Family, f100::family::SpouseNif), {"NIF", "NIF", "NIF", "NIF"}},
    {201, 161, CaptionFieldAt(f100::Family, f100::family::CommunityCodeCopy), {"Comunidad Autónoma de residencia (código)", "Comunitat Autònoma de residència (codi)", "Comunidade Autónoma de residencia (código)", "Comunitat Autònoma de residència (codi)"}},
    {201, 162, CaptionFieldAt(f100::Family, f100::identification::Disagreement), {"Disconformidad con los datos fiscales", "Disconformitat amb les dades fiscals", "Desconformidade cos datos fiscais", "Disconformitat amb les dades fiscals"}},
    {201, 163, CaptionFieldAt(f100::Family, f100::family::ChurchTaxBox(1)), {"Iglesia Católica", "Església Catòlica", "Igrexa Católica", "Església Catòlica"}},
    {201, 164, CaptionFieldAt(f100::Family, f100::family::SocialPurposeBox(1)), {"Otros fines de interés social", "Altres finalitats d'interès social", "Outros fins de interese social", "Altres finalitats d'interés social"}},
    {201, 196, CaptionFieldAt(f100::Family, f100::family::ReferenceText), {"Referencia", "Referència", "Referencia", "Referència"}},
    {202, 3, CaptionFieldAt(f100::SectionA, f100::sec_a::MoneyPayTotal), {"Retribuciones dinerarias", "Retribucions dineràries", "Retribucións en diñeiro", "Retribucions dineràries"}},
    {202, 10, CaptionFieldAt(f100::SectionA, f100::sec_a::SocialSecurityTotal), {"Cotizaciones a la Seguridad Social", "Cotitzacions a la Seguretat Social", "Cotizacións á Seguridade Social", "Cotitzacions a la Seguretat Social"}},
    {202, 15, CaptionFieldAt(f100::SectionA, f100::sec_a::NetWorkIncome), {"Rendimiento neto del trabajo", "Rendiment net del treball", "Rendemento neto do traballo", "Rendiment net del treball"}},
    {202, 56, CaptionFieldAt(f100::SectionC, f100::sec_c::ImputedIncome), {"Total de rentas inmobiliarias imputadas", "Total de rendes immobiliàries imputades", "Total de rendas inmobiliarias imputadas", "Total de rendes immobiliàries imputades"}},
    {202, 66, CaptionFieldAt(f100::SectionD, f100::sec_d::Rentals), {"Ingresos íntegros computables", "Ingressos íntegres computables", "Ingresos íntegros computables", "Ingressos íntegres computables"}},
    {202, 67, CaptionFieldAt(f100::SectionD, f100::sec_d::Sublease), {"Rendimientos por subarrendamiento", "Rendiments per sotsarrendament", "Rendementos por subarrendamento", "Rendiments per sotsarrendament"}},
    {202, 74, CaptionFieldAt(f100::SectionD, f100::sec_d::NetYield), {"Rendimiento neto", "Rendiment net", "Rendemento neto", "Rendiment net"}},
    {202, 75, CaptionFieldAt(f100::SectionD, f100::sec_d::HalfReduction), {"Reducción por arrendamiento de vivienda", "Reducció per arrendament d'habitatge", "Redución por arrendamento de vivenda", "Reducció per arrendament de vivenda"}},
    {202, 76, CaptionFieldAt(f100::SectionD, f100::sec_d::IrregularReductions), {"Reducción por rendimientos irregulares", "Reducció per rendiments irregulars", "Redución por rendementos irregulares", "Reducció per rendiments irregulars"}},
    {202, 77, CaptionFieldAt(f100::SectionD, f100::sec_d::NetAfterReductions), {"Rendimiento neto reducido", "Rendiment net reduït", "Rendemento neto reducido", "Rendiment net reduït"}},
    {203, 106, CaptionFieldAt(f100::SectionE1, f100::sec_e1::NetYields), {"Suma de rendimientos netos reducidos", "Suma de rendiments nets reduïts", "Suma de rendementos netos reducidos", "Suma de rendiments nets reduïts"}},
    {206, 55, CaptionFieldAt(f100::SectionF1, f100::sec_f1::Net1Total), {"Rendimiento neto del capital mobiliario", "Rendiment net del capital mobiliari", "Rendemento neto do capital mobiliario", "Rendiment net del capital mobiliari"}},
    {206, 58, CaptionFieldAt(f100::SectionF1, f100::sec_f1::ShortTermGainsTotal), {"Ganancias a corto plazo", "Guanys a curt termini", "Ganancias a curto prazo", "Guanys a curt termini"}},
    {206, 61, CaptionFieldAt(f100::SectionF1, f100::sec_f1::LongTermLossesTotal), {"Pérdidas a largo plazo", "Pèrdues a llarg termini", "Perdas a longo prazo", "Pèrdues a llarg termini"}},
    {206, 62, CaptionFieldAt(f100::Summary, f100::summary::AttributedWithholdings), {"Retenciones e ingresos a cuenta atribuidos", "Retencions i ingressos a compte atribuïts", "Retencións e ingresos á conta atribuídos", "Retencions i ingressos a compte atribuïts"}},
    {207, 26, CaptionFieldAt(f100::SectionG1, f100::sec_g1::ShortTermGains), {"Suma de ganancias a corto plazo", "Suma de guanys a curt termini", "Suma de ganancias a curto prazo", "Suma de guanys a curt termini"}},
    {207, 29, CaptionFieldAt(f100::SectionG1, f100::sec_g1::LongTermLosses), {"Suma de pérdidas a largo plazo", "Suma de pèrdues a llarg termini", "Suma de perdas a longo prazo", "Suma de pèrdues a llarg termini"}},
    {207, 68, CaptionFieldAt(f100::SectionG2, f100::sec_g2::ShortTermGains), {"Ganancias a corto plazo", "Guanys a curt termini", "Ganancias a curto prazo", "Guanys a curt termini"}},
    {207, 71, CaptionFieldAt(f100::SectionG2, f100::sec_g2::LongTermLosses), {"Pérdidas a largo plazo", "Pèrdues a llarg termini", "Perdas a longo prazo", "Pèrdues a llarg termini"}},
    {207, 114, CaptionFieldAt(f100::SectionG3, f100::sec_g3::ComputableLosses), {"Pérdidas computables", "Pèrdues computables", "Perdas computables", "Pèrdues computables"}},
    {207, 116, CaptionFieldAt(f100::SectionG3, f100::sec_g3::ComputableGainsReduced), {"Ganancias reducidas computables", "Guanys reduïts computables", "Ganancias reducidas computables", "Guanys reduïts computables"}},
    {208, 114, CaptionFieldAt(f100::SectionG5, f100::sec_g5::ByHolder(0)), {"Importe obtenido en la transmisión", "Import obtingut en la transmissió", "Importe obtido na transmisión", "Import obtingut en la transmissió"}},
    {208, 115, CaptionFieldAt(f100::SectionG5, f100::sec_g5::ByHolder(1)), {"Ganancia patrimonial obtenida", "Guany patrimonial obtingut", "Ganancia patrimonial obtida", "Guany patrimonial obtingut"}},
    {208, 116, CaptionFieldAt(f100::SectionG5, f100::sec_g5::ByHolder(2)), {"Importe reinvertido hasta el 31-12-2003", "Import reinvertit fins al 31-12-2003", "Importe reinvestido ata o 31-12-2003", "Import reinvertit fins al 31-12-2003"}},
    {208, 117, CaptionFieldAt(f100::SectionG5, f100::sec_g5::ByHolder(3)), {"Importe comprometido a reinvertir", "Import compromès a reinvertir", "Importe comprometido a reinvestir", "Import compromès a reinvertir"}},
    {208, 118, CaptionFieldAt(f100::SectionG5, f100::sec_g5::ByHolder(4)), {"Ganancia patrimonial exenta", "Guany patrimonial exempt", "Ganancia patrimonial exenta", "Guany patrimonial exempt"}},
    {209, 3, CaptionFieldAt(f100::SectionG6, f100::sec_g6::ShortGains), {"Ganancias a corto plazo", "Guanys a curt termini", "Ganancias a curto prazo", "Guanys a curt termini"}},
    {209, 10, CaptionFieldAt(f100::SectionG6, f100::sec_g6::LongNegative), {"Saldo negativo a largo plazo", "Saldo negatiu a llarg termini", "Saldo negativo a longo prazo", "Saldo negatiu a llarg termini"}},
    {209, 18, CaptionFieldAt(f100::SectionH, f100::sec_h::GeneralBase), {"Base imponible general", "Base imposable general", "Base impoñible xeral", "Base imposable general"}},
    {209, 22, CaptionFieldAt(f100::SectionH, f100::sec_h::SpecialBase), {"Base imponible especial", "Base imposable especial", "Base impoñible especial", "Base imposable especial"}},
    {209, 23, CaptionFieldAt(f100::SectionI, f100::sec_i::PersonalMinimum), {"Mínimo personal", "Mínim personal", "Mínimo persoal", "Mínim personal"}},
    {209, 25, CaptionFieldAt(f100::SectionI, f100::sec_i::Minimum), {"Mínimo personal y familiar", "Mínim personal i familiar", "Mínimo persoal e familiar", "Mínim personal i familiar"}},
    {209, 32, CaptionFieldAt(f100::SectionJ, f100::sec_j::WorkIncome), {"Por rendimientos del trabajo", "Per rendiments del treball", "Por rendementos do traballo", "Per rendiments del treball"}},
    {209, 36, CaptionFieldAt(f100::SectionJ, f100::sec_j::AgeOver64), {"Por edad superior a 65 años", "Per edat superior a 65 anys", "Por idade superior a 65 anos", "Per edat superior a 65 anys"}},
    {209, 42, CaptionFieldAt(f100::SectionJ, f100::sec_j::Total), {"Total de reducciones", "Total de reduccions", "Total de reducións", "Total de reduccions"}},
    {210, 40, CaptionFieldAt(f100::SectionK, f100::sec_k::GeneralAfterMinimum), {"Base imponible general menos mínimo pers. y fam.", "Base imposable general menys mínim pers. i fam.", "Base impoñible xeral menos mínimo pers. e fam.", "Base imposable general menys mínim pers. i fam."}},
    {210, 42, CaptionFieldAt(f100::SectionK, f100::sec_k::GeneralPension), {"Por aportaciones a sistemas de previsión social", "Per aportacions a sistemes de previsió social", "Por achegas a sistemas de previsión social", "Per aportacions a sistemes de previsió social"}},
    {210, 50, CaptionFieldAt(f100::SectionK, f100::sec_k::GeneralLiquidable), {"Base liquidable general", "Base liquidable general", "Base liquidable xeral", "Base liquidable general"}},
    {210, 57, CaptionFieldAt(f100::SectionK, f100::sec_k::SpecialLiquidable), {"Base liquidable especial", "Base liquidable especial", "Base liquidable especial", "Base liquidable especial"}},
    {211, 5, CaptionFieldAt(f100::Summary, f100::summary::StateGeneralQuota), {"Cuota íntegra general, parte estatal", "Quota íntegra general, part estatal", "Cota íntegra xeral, parte estatal", "Quota íntegra general, part estatal"}},
    {211, 6, CaptionFieldAt(f100::Summary, f100::summary::RegionalGeneralQuota), {"Cuota íntegra general, parte autonómica", "Quota íntegra general, part autonòmica", "Cota íntegra xeral, parte autonómica", "Quota íntegra general, part autonòmica"}},
    {211, 35, CaptionFieldAt(f100::Summary, f100::summary::CeutaState), {"Deducción Ceuta y Melilla, parte estatal", "Deducció Ceuta i Melilla, part estatal", "Dedución Ceuta e Melilla, parte estatal", "Deducció Ceuta i Melilla, part estatal"}},
    {211, 36, CaptionFieldAt(f100::Summary, f100::summary::CeutaRegional), {"Deducción Ceuta y Melilla, parte autonómica", "Deducció Ceuta i Melilla, part autonòmica", "Dedución Ceuta e Melilla, parte autonómica", "Deducció Ceuta i Melilla, part autonòmica"}},
    {211, 40, CaptionFieldAt(f100::Summary, f100::summary::StateNetQuota), {"Cuota líquida, parte estatal", "Quota líquida, part estatal", "Cota líquida, parte estatal", "Quota líquida, part estatal"}},
    {211, 41, CaptionFieldAt(f100::Summary, f100::summary::RegionalNetQuota), {"Cuota líquida, parte autonómica", "Quota líquida, part autonòmica", "Cota líquida, parte autonómica", "Quota líquida, part autonòmica"}},
    {212, 17, CaptionFieldAt(f100::Summary, f100::summary::ResultingQuota), {"Cuota resultante de la autoliquidación", "Quota resultant de l'autoliquidació", "Cota resultante da autoliquidación", "Quota resultant de l'autoliquidació"}},
    {212, 18, CaptionFieldAt(f100::Summary, f100::summary::WorkWithholdings), {"Del trabajo", "Del treball", "Do traballo", "Del treball"}},
    {212, 31, CaptionFieldAt(f100::Summary, f100::summary::DifferentialQuota), {"Cuota diferencial", "Quota diferencial", "Cota diferencial", "Quota diferencial"}},
    {212, 32, CaptionFieldAt(f100::Summary, f100::summary::MaternityDeduction), {"Deducción por maternidad", "Deducció per maternitat", "Dedución por maternidade", "Deducció per maternitat"}},
    {212, 35, CaptionFieldAt(f100::Summary, f100::summary::DeclarationResult), {"Resultado de la declaración", "Resultat de la declaració", "Resultado da declaración", "Resultat de la declaració"}},
    {212, 36, CaptionFieldAt(f100::Result, f100::result::PaidBefore), {"Ingresado por la declaración originaria", "Ingressat per la declaració originària", "Ingresado pola declaración orixinaria", "Ingressat per la declaració originària"}},
    {212, 37, CaptionFieldAt(f100::Result, f100::result::RefundedBefore), {"Devuelto por la declaración originaria", "Retornat per la declaració originària", "Devolto pola declaración orixinaria", "Retornat per la declaració originària"}},
    {212, 38, CaptionFieldAt(f100::Result, f100::result::MemberResult), {"Resultado de la declaración complementaria", "Resultat de la declaració complementària", "Resultado da declaración complementaria", "Resultat de la declaració complementària"}},
    {213, 3, CaptionFieldAt(f100::SectionN, f100::sec_n::Payment), {"Importe del ingreso", "Import de l'ingrés", "Importe do ingreso", "Import de l'ingrés"}},
    {213, 13, CaptionFieldAt(f100::SectionN, f100::sec_n::Refund), {"Importe de la devolución", "Import de la devolució", "Importe da devolución", "Import de la devolució"}},
    {214, 3, CaptionFieldAt(f100::SectionO, f100::sec_o::Item15Total), {"Donativos al 15 %: importe", "Donatius al 15 %: import", "Doazóns ao 15 %: importe", "Donatius al 15 %: import"}},
    {214, 9, CaptionFieldAt(f100::SectionO, f100::sec_o::BothItemsTotal), {"Total de donativos", "Total de donatius", "Total de doazóns", "Total de donatius"}},
    {214, 23, CaptionFieldAt(f100::SectionO, f100::sec_o::HousingFirstDate), {"Fecha de adquisición de la vivienda", "Data d'adquisició de l'habitatge", "Data de adquisición da vivenda", "Data d'adquisició de la vivenda"}},
    {214, 24, CaptionFieldAt(f100::SectionO, f100::sec_o::HousingSlotLoan(0)), {"Número identificación del préstamo hipotecario", "Número d'identificació del préstec hipotecari", "Número de identificación do préstamo hipotecario", "Número d'identificació del préstec hipotecari"}},
    {214, 49, CaptionFieldAt(f100::SectionO, f100::sec_o::CeutaDeduction), {"Deducción por rentas en Ceuta y Melilla", "Deducció per rendes a Ceuta i Melilla", "Dedución por rendas en Ceuta e Melilla", "Deducció per rendes a Ceuta i Melilla"}},
    {214, 52, CaptionFieldAt(f100::SectionO, f100::sec_o::DepositDeduction), {"Cuenta ahorro-empresa", "Compte estalvi-empresa", "Conta aforro-empresa", "Compte estalvi-empresa"}},
    {215, 71, CaptionFieldAt(f100::SectionP, f100::sec_p::c13::YoungHousing), {"Por adquisición de vivienda por jóvenes", "Per adquisició d'habitatge per joves", "Por adquisición de vivenda por mozos", "Per adquisició de vivenda per joves"}},
    {215, 72, CaptionFieldAt(f100::SectionP, f100::sec_p::c13::SharedLimit), {"Por donativos", "Per donatius", "Por doazóns", "Per donatius"}},
    {215, 73, CaptionFieldAt(f100::SectionP, f100::sec_p::c13::LowIncome), {"Por gastos de guardería", "Per despeses de guarderia", "Por gastos de garderías", "Per despeses de guarderia"}},
    {215, 74, CaptionFieldAt(f100::SectionP, f100::sec_p::c13::Total), {"Total de la Comunidad", "Total de la Comunitat", "Total da Comunidade", "Total de la Comunitat"}},
    {216, 114, CaptionFieldAt(f100::SectionQ, f100::sec_q::ReserveBlock2000.totals[0]), {"Reserva dotada en 2000", "Reserva dotada el 2000", "Reserva dotada en 2000", "Reserva dotada en 2000"}},
    {216, 117, CaptionFieldAt(f100::SectionQ, f100::sec_q::ReserveBlock2001.totals[0]), {"Reserva dotada en 2001", "Reserva dotada el 2001", "Reserva dotada en 2001", "Reserva dotada en 2001"}},
    {216, 120, CaptionFieldAt(f100::SectionQ, f100::sec_q::ReserveBlock2001.totals[2]), {"Reserva dotada en 2001: pendiente de materializar", "Reserva dotada el 2001: pendent de materialitzar", "Reserva dotada en 2001: pendente de materializar", "Reserva dotada en 2001: pendent de materialitzar"}},
    {216, 121, CaptionFieldAt(f100::SectionQ, f100::sec_q::ReserveBlock3.totals[0]), {"Otra reserva dotada antes de 2003 (1)", "Altra reserva dotada abans del 2003 (1)", "Outra reserva dotada antes de 2003 (1)", "Altra reserva dotada abans de 2003 (1)"}},
    {216, 128, CaptionFieldAt(f100::SectionQ, f100::sec_q::ReserveBlock4.totals[2]), {"Otra reserva (2): pendiente de materializar", "Altra reserva (2): pendent de materialitzar", "Outra reserva (2): pendente de materializar", "Altra reserva (2): pendent de materialitzar"}},
    {216, 129, CaptionFieldAt(f100::SectionQ, f100::sec_q::ReserveBlock2003.totals[0]), {"Reserva dotada en 2003", "Reserva dotada el 2003", "Reserva dotada en 2003", "Reserva dotada en 2003"}},
    {216, 132, CaptionFieldAt(f100::SectionQ, f100::sec_q::ReserveBlock2003.totals[2]), {"Reserva dotada en 2003: pendiente de materializar", "Reserva dotada el 2003: pendent de materialitzar", "Reserva dotada en 2003: pendente de materializar", "Reserva dotada en 2003: pendent de materialitzar"}},
    {216, 133, CaptionFieldAt(f100::SectionQ, f100::sec_q::EarlyInvestments.totals[0]), {"Inversiones anticipadas de futuras dotaciones", "Inversions anticipades de dotacions futures", "Investimentos anticipados de futuras dotacións", "Inversions anticipades de dotacions futures"}},
    {216, 135, CaptionFieldAt(f100::SectionQ, f100::sec_li::in_q::ReserveDeductionTotal), {"Deducción por la reserva dotada en 2003", "Deducció per la reserva dotada el 2003", "Dedución pola reserva dotada en 2003", "Deducció per la reserva dotada en 2003"}},
    {217, 2, CaptionFieldAt(f100::Family, f100::family::HolderNif), {"NIF", "NIF", "NIF", "NIF"}},
    {217, 21, CaptionFieldAt(f100::Result, f100::result::MemberResult), {"Resultado a ingresar o a devolver", "Resultat a ingressar o a retornar", "Resultado a ingresar ou a devolver", "Resultat a ingressar o a retornar"}},
    {301, 1, CaptionFieldAt(f714::Personal, f714::personal::RealObligation), {"Obligación real de contribuir (no residente)", "Obligació real de contribuir (no resident)", "Obriga real de contribuír (non residente)", "Obligació real de contribuir (no resident)"}},
    {301, 4, CaptionFieldAt(f714::Personal, f714::personal::Nif), {"NIF", "NIF", "NIF", "NIF"}},
    {301, 5, CaptionFieldAt(f714::Personal, f714::personal::Surname1), {"Primer apellido", "Primer cognom", "Primeiro apelido", "Primer cognom"}},
    {301, 7, CaptionFieldAt(f714::Personal, f714::personal::GivenName), {"Nombre", "Nom", "Nome", "Nom"}},
    {301, 18, CaptionFieldAt(f714::Personal, f714::personal::CallMorning), {"Mañana", "Matí", "Mañá", "Matí"}},
    {301, 37, CaptionFieldAt(f714::Personal, f714::personal::Region), {"Comunidad Autónoma de residencia (código)", "Comunitat Autònoma de residència (codi)", "Comunidade Autónoma de residencia (código)", "Comunitat Autònoma de residència (codi)"}},
    {302, 12, CaptionFieldAt(f714::SectionA, f714::sections::sec_a::ItemValue), {"Valor total", "Valor total", "Valor total", "Valor total"}},
    {302, 13, CaptionFieldAt(f714::SectionA, f714::sections::sec_a::ItemExempt), {"Parte exenta", "Part exempta", "Parte exenta", "Part exempta"}},
    {302, 14, CaptionFieldAt(f714::SectionA, f714::sections::sec_a::ItemTaxable), {"Parte sujeta", "Part subjecta", "Parte suxeita", "Part subjecta"}},
    {302, 19, CaptionFieldAt(f714::SectionA, f714::sections::sec_a::Rows.amount(0)), {"Valor", "Valor", "Valor", "Valor"}},
    {302, 116, CaptionFieldAt(f714::SectionA, f714::sections::sec_a::Total), {"Total de la sección", "Total de la secció", "Total da sección", "Total de la secció"}},
    {303, 118, CaptionFieldAt(f714::SectionC, f714::sections::sec_c::Total), {"Total de la sección", "Total de la secció", "Total da sección", "Total de la secció"}},
    {309, 22, CaptionFieldAt(f714::Summary, f714::summary::TotalAssets), {"Total bienes y derechos", "Total béns i drets", "Total bens e dereitos", "Total béns i drets"}},
    {309, 23, CaptionFieldAt(f714::Summary, f714::summary::Debts), {"Deudas", "Deutes", "Débedas", "Deutes"}},
    {309, 24, CaptionFieldAt(f714::Summary, f714::summary::NetWealth), {"Base imponible", "Base imposable", "Base impoñible", "Base imposable"}},
    {309, 25, CaptionFieldAt(f714::Summary, f714::liq::ExemptMinimum), {"Mínimo exento", "Mínim exempt", "Mínimo exento", "Mínim exempt"}},
    {309, 26, CaptionFieldAt(f714::Summary, f714::liq::TaxableBase), {"Base liquidable", "Base liquidable", "Base liquidable", "Base liquidable"}},
    {310, 3, CaptionFieldAt(f714::Summary, f714::liq::BaseLessMinimum), {"Base liquidable", "Base liquidable", "Base liquidable", "Base liquidable"}},
    {310, 13, CaptionFieldAt(f714::Summary, f714::liq::Limit), {"Límite conjunto de las cuotas", "Límit conjunt de les quotes", "Límite conxunto das cotas", "Límit conjunt de les quotes"}},
    {310, 17, CaptionFieldAt(f714::Summary, f714::liq::LimitReduction), {"Reducción por el límite", "Reducció pel límit", "Redución polo límite", "Reducció pel límit"}},
    {310, 23, CaptionFieldAt(f714::Summary, f714::liq::PaidCredit), {"Deducción por impuestos pagados en el extranjero", "Deducció per impostos pagats a l'estranger", "Dedución por impostos pagados no estranxeiro", "Deducció per impostos pagats a l'estranger"}},
    {310, 26, CaptionFieldAt(f714::Summary, f714::liq::CeutaMelillaBonus), {"Bonificación Ceuta y Melilla", "Bonificació Ceuta i Melilla", "Bonificación Ceuta e Melilla", "Bonificació Ceuta i Melilla"}},
    {310, 27, CaptionFieldAt(f714::Summary, f714::liq::QuotaToPay), {"Cuota a ingresar", "Quota a ingressar", "Cota que se vai ingresar", "Quota a ingressar"}},
    {311, 16, CaptionFieldAt(f714::Summary, f714::liq::QuotaToPay), {"Cuota a ingresar", "Quota a ingressar", "Cota que se vai ingresar", "Quota a ingressar"}},
    {311, 17, CaptionFieldAt(f714::Result, f714::result::AmountToPay), {"Importe a ingresar", "Import a ingressar", "Importe que se vai ingresar", "Import a ingressar"}},
    {311, 18, CaptionFieldAt(f714::Result, f714::result::AlreadyPaid), {"Ingresado en autoliquidación anterior", "Ingressat en autoliquidació anterior", "Ingresado en autoliquidación anterior", "Ingressat en autoliquidació anterior"}},
    {311, 19, CaptionFieldAt(f714::Result, f714::result::Difference), {"Diferencia a ingresar", "Diferència a ingressar", "Diferenza que se vai ingresar", "Diferència a ingressar"}},
};

class PageCaptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The section pages of form 714 bind their boxes from the tables the program registers.
    forms::RegisterForm714Pages();
    ASSERT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
  }

  // The boxes' captions of a page in a language, by position.
  std::map<int, std::string> Captions(int page, char language) {
    char code[8];
    std::snprintf(code, sizeof code, "%4d", page);
    db::CAdoRecordset texts;
    std::map<int, std::string> captions;
    EXPECT_TRUE(texts.Open(db::LanguageTableName("ControlX", 7, language), &local,
                           db::Filter::Eq("IndiceFich", std::string(code))));
    for (; texts.IsNotAtEnd(); texts.MoveNext())
      captions[std::atoi(texts.GetFieldText("IndNumero").c_str())] = texts.GetFieldText("TituloVent");
    return captions;
  }

  db::CAdoConnection local{"DatLocal"};
};

TEST_F(PageCaptions, EachBoxNamesTheFieldItBinds) {
  std::vector<std::uint8_t> block100(f100::kBlockSize, 0), block714(f714::kBlockSize, 0);
  // The pages as the filing builds them; form 100's bound to the family unit's values.
  const forms::FilingPageFactory pages100 = forms::BindingTableFilingPages({&local, 'e', {}}, block100);
  const forms::FilingPageFactory pages714 = forms::BindingTableFilingPages({&local, 'e', {}}, block714);
  int built = 0;
  std::unique_ptr<forms::IFilingPage> page;
  for (const CaptionCase& c : kCaptionCases) {
    const bool form714 = c.page > 300;
    const std::vector<std::uint8_t>& block = form714 ? block714 : block100;
    if (c.page != built) {
      page = form714 ? pages714(c.page, -1) : pages100(c.page, 1);
      built = c.page;
    }
    ASSERT_NE(page, nullptr) << c.page;
    const CBoxField* box = page->BoxAt(c.position - 1);
    ASSERT_NE(box, nullptr) << c.page << " box " << c.position;
    EXPECT_EQ(box->field.Read(), block.data() + c.field) << c.page << " box " << c.position << " binds another field";
    for (std::size_t l = 0; l < std::size(kCaptionLanguages); ++l)
      EXPECT_EQ(Captions(c.page, kCaptionLanguages[l])[c.position], c.caption[l])
          << c.page << " box " << c.position << " in '" << kCaptionLanguages[l] << "'";
  }
}

}  // namespace
