#!/usr/bin/env python3
"""Writes the descriptions of the form-714 section pages PAT002 to PAT008 (resources/pages/), their
binding and calculation tables (forms/pages/page714_layout.inc) and the form's rows of the sections
list (resources/db/DatLocal/AcceDirx.tsv and AcceDir{e,c,g,v}.tsv) from one description of their
sections: every section is a list of rows (fields at fixed offsets of each row) and totals, headed
by the name of what it holds; the list's entry for it reads the same and goes to its first box.
The tables name each list of rows once; the pages lay its boxes out when they are registered.
Run it after changing a section below: python3 tools/pages/pat_pages.py
With --into FOLDER it writes the same files under FOLDER instead, at their paths in the source tree
(the sections list's other rows still read from the source tree): the tests compare them there with
the files checked in."""
import os
import sys

ROOT = os.path.join(os.path.dirname(__file__), '..', '..')
# Where the files are written: the source tree, or the folder named after --into.
OUT = ROOT


def output(*parts):
    path = os.path.join(OUT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path

RECORDS = {'A': 8, 'B': 1688, 'C': 3216, 'D': 5184, 'E': 6760, 'F1': 7920, 'F2': 9080, 'G1': 10176, 'G2': 11120,
           'G3': 12496, 'G4': 13520, 'H1': 14320, 'H2': 14760, 'I': 15200, 'J': 15640, 'K': 16040, 'L': 17056,
           'M': 17784, 'N': 18368, 'O': 18888, 'P': 19256, 'Q': 19624, 'DEUDAS': 20496}
PERSONAL = 6200

# Column kinds: a text of its width, or an amount (8-byte double).
def T(off, width, key): return ('S', off, width, key)
def A(off, key='value'): return ('F', off, 8, key)

LABELS = {
    'code': ('Clave', 'Clau', 'Clave'),
    'holder': ('Titular', 'Titular', 'Titular'),
    'ref': ('Referencia', 'Referència', 'Referencia'),
    'desc': ('Descripción', 'Descripció', 'Descrición'),
    'desc2': ('Otros datos', 'Altres dades', 'Outros datos'),
    'pct': ('Porcentaje', 'Percentatge', 'Porcentaxe'),
    'value': ('Valor', 'Valor', 'Valor'),
    'units': ('Unidades', 'Unitats', 'Unidades'),
    'total': ('Valor total', 'Valor total', 'Valor total'),
    'exempt': ('Parte exenta', 'Part exempta', 'Parte exenta'),
    'taxable': ('Parte sujeta', 'Part subjecta', 'Parte suxeita'),
}
TOTAL = ('Total', 'Total', 'Total')

# What each list of rows holds (e, c, g, v; v None: the c text), read as the page's heading and as
# the sections list's entry. The calculation adds every section into the total assets but D, H1 and
# H2: those hold what the law exempts, and say that they are not added; every kind of asset the
# law taxes has a section that is added. The head of A is the habitual home, exempt up to its cap.
NOT_ADDED = {
    'e': ' (no se suman al total de bienes y derechos)', 'c': ' (no es sumen al total de béns i drets)',
    'g': ' (non se suman ao total de bens e dereitos)', 'v': None}
SECTION_NAMES = {
    'AV': ('A. Vivienda habitual (exenta hasta 150.253,03 euros)',
           'A. Habitatge habitual (exempt fins a 150.253,03 euros)',
           'A. Vivenda habitual (exenta ata 150.253,03 euros)',
           'A. Vivenda habitual (exempta fins a 150.253,03 euros)'),
    'A': ('A. Demás bienes inmuebles de naturaleza urbana y rústica',
          'A. Altres béns immobles de naturalesa urbana i rústica',
          'A. Demais bens inmobles de natureza urbana e rústica', None),
    'B': ('B. Bienes y derechos afectos a actividades empresariales y profesionales',
          'B. Béns i drets afectes a activitats empresarials i professionals',
          'B. Bens e dereitos afectos a actividades empresariais e profesionais', None),
    'C1': ('C1. Depósitos en cuenta corriente o de ahorro, a la vista',
           'C1. Dipòsits en compte corrent o d\'estalvi, a la vista',
           'C1. Depósitos en conta corrente ou de aforro, á vista',
           'C1. Depòsits en compte corrent o d\'estalvi, a la vista'),
    'C2': ('C2. Depósitos en cuenta corriente o de ahorro, a plazo',
           'C2. Dipòsits en compte corrent o d\'estalvi, a termini',
           'C2. Depósitos en conta corrente ou de aforro, a prazo',
           'C2. Depòsits en compte corrent o d\'estalvi, a termini'),
    'D': ('D. Participaciones exentas en entidades', 'D. Participacions exemptes en entitats',
          'D. Participacións exentas en entidades', None),
    'E': ('E. Acciones y participaciones en fondos propios de entidades, negociadas en mercados organizados',
          'E. Accions i participacions en fons propis d\'entitats, negociades en mercats organitzats',
          'E. Accións e participacións en fondos propios de entidades, negociadas en mercados organizados', None),
    'F1': ('F1. Seguros de vida', 'F1. Assegurances de vida', 'F1. Seguros de vida', None),
    'F2': ('F2. Rentas temporales o vitalicias', 'F2. Rendes temporals o vitalícies',
           'F2. Rendas temporais ou vitalicias', None),
    'G1': ('G1. Joyas y pieles de carácter suntuario', 'G1. Joies i pells de caràcter sumptuari',
           'G1. Xoias e peles de carácter suntuario', None),
    'G2': ('G2. Vehículos, embarcaciones y aeronaves', 'G2. Vehicles, embarcacions i aeronaus',
           'G2. Vehículos, embarcacións e aeronaves', None),
    'G3': ('G3. Objetos de arte y antigüedades', 'G3. Objectes d\'art i antiguitats',
           'G3. Obxectos de arte e antigüidades', None),
    'G4': ('G4. Derechos de propiedad intelectual e industrial', 'G4. Drets de propietat intel·lectual i industrial',
           'G4. Dereitos de propiedade intelectual e industrial', None),
    'H1': ('H1. Bienes y derechos exentos afectos a actividades económicas',
           'H1. Béns i drets exempts afectes a activitats econòmiques',
           'H1. Bens e dereitos exentos afectos a actividades económicas', None),
    'H2': ('H2. Otros bienes y derechos exentos', 'H2. Altres béns i drets exempts',
           'H2. Outros bens e dereitos exentos', None),
    'I': ('I. Opciones contractuales', 'I. Opcions contractuals', 'I. Opcións contractuais', None),
    'J': ('J. Demás bienes y derechos de contenido económico', 'J. Altres béns i drets de contingut econòmic',
          'J. Demais bens e dereitos de contido económico', None),
    'K': ('K. Valores representativos de la cesión a terceros de capitales propios, negociados en mercados '
          'organizados',
          'K. Valors representatius de la cessió a tercers de capitals propis, negociats en mercats organitzats',
          'K. Valores representativos da cesión a terceiros de capitais propios, negociados en mercados '
          'organizados', None),
    'L': ('L. Demás valores representativos de la cesión a terceros de capitales propios',
          'L. Altres valors representatius de la cessió a tercers de capitals propis',
          'L. Demais valores representativos da cesión a terceiros de capitais propios', None),
    'M': ('M. Derechos reales de uso y disfrute', 'M. Drets reals d\'ús i gaudi', 'M. Dereitos reais de uso e goce',
          None),
    'N': ('N. Concesiones administrativas', 'N. Concessions administratives', 'N. Concesións administrativas', None),
    'O': ('O. Demás acciones y participaciones en fondos propios de entidades',
          'O. Altres accions i participacions en fons propis d\'entitats',
          'O. Demais accións e participacións en fondos propios de entidades', None),
    'P': ('P. Acciones y participaciones en instituciones de inversión colectiva',
          'P. Accions i participacions en institucions d\'inversió col·lectiva',
          'P. Accións e participacións en institucións de investimento colectivo', None),
    'Q': ('Q. Nuda propiedad', 'Q. Nua propietat', 'Q. Núa propiedade', None),
    'DEUDAS': ('Deudas deducibles', 'Deutes deduïbles', 'Débedas deducibles', None),
}
# Sections whose total the calculation publishes outside the slots it adds into the total assets.
UNCOUNTED = ('D', 'H1', 'H2')
# The amount and the total of a row of those sections.
UNCOUNTED_VALUE = ('Valor | Valor del bien o derecho exento: no se suma al total de bienes y derechos',
                   'Valor | Valor del bé o dret exempt: no es suma al total de béns i drets',
                   'Valor | Valor do ben ou dereito exento: non se suma ao total de bens e dereitos', None)
UNCOUNTED_TOTAL = ('Total (no se suma)', 'Total (no es suma)', 'Total (non se suma)', None)


def section_name(key):
    """The name of section `key` in the four languages, with the note of the sections not added."""
    texts = SECTION_NAMES[key]
    out = []
    for i, l in enumerate('ecgv'):
        text = texts[i] if texts[i] is not None else texts[1]
        if key in UNCOUNTED:
            text += NOT_ADDED[l] if NOT_ADDED[l] is not None else NOT_ADDED['c']
        out.append(text)
    return tuple(out)

def rows(section, at, size, count, cols, totals, calc=None, swap=None, key=None, ids=None):
    """A list of rows of `section`; `key` names what it holds (SECTION_NAMES, default the section),
    `ids` begins its boxes' identifiers (default the section)."""
    return {'kind': 'rows', 'section': section, 'at': at, 'size': size, 'count': count, 'cols': cols,
            'totals': totals, 'calc': calc or section, 'swap': swap, 'key': key or section, 'ids': ids or section}

# What each page holds, after its number in the window title (at most 52 characters in all).
PAGE_TITLES = {
    'PAT002': ('secciones A y B', 'seccions A i B', 'seccións A e B'),
    'PAT003': ('secciones C y D', 'seccions C i D', 'seccións C e D'),
    'PAT004': ('secciones E y F', 'seccions E i F', 'seccións E e F'),
    'PAT005': ('secciones G1 a G3', 'seccions G1 a G3', 'seccións G1 a G3'),
    'PAT006': ('secciones G4 a J', 'seccions G4 a J', 'seccións G4 a J'),
    'PAT007': ('secciones K a N', 'seccions K a N', 'seccións K a N'),
    'PAT008': ('secciones O a Q y deudas', 'seccions O a Q i deutes', 'seccións O a Q e débedas'),
}

PAGES = [
    ('PAT002', 302, [
        {'kind': 'head', 'section': 'A', 'key': 'AV', 'calc': 'A', 'calcs': [5, 6, 7, 9, 10, 11, 12, 13, 14],
         'fields': [T(0, 1, 'code'), T(1, 21, 'ref'), T(22, 34, 'desc'), A(56), T(64, 1, 'code'), T(65, 21, 'ref'),
                    T(86, 34, 'desc'), A(120), A(128, 'total'), A(136, 'exempt'), A(144, 'taxable')]},
        rows('A', 152, 72, 20, [T(0, 1, 'code'), T(1, 1, 'holder'), T(2, 21, 'ref'), T(23, 41, 'desc'), A(64)],
             [1664, 1672]),
        rows('B', 0, 72, 20, [T(0, 1, 'code'), T(1, 21, 'ref'), T(22, 42, 'desc'), A(64)], [1512]),
    ]),
    ('PAT003', 303, [
        rows('C', 0, 72, 13, [T(0, 6, 'code'), T(6, 29, 'desc'), T(35, 29, 'desc2'), A(64)], [1008], calc='C1', key='C1'),
        rows('C', 1016, 72, 12, [T(0, 6, 'code'), T(6, 1, 'holder'), T(7, 21, 'ref'), T(28, 36, 'desc'), A(64)],
             [1952, 1960], calc='C2', key='C2', ids='CB'),
        rows('D', 0, 72, 13, [T(0, 6, 'code'), T(6, 1, 'holder'), T(7, 21, 'ref'), T(28, 36, 'desc'), A(64)], [1008]),
    ]),
    ('PAT004', 304, [
        rows('E', 0, 72, 15, [T(0, 42, 'desc'), T(42, 22, 'desc2'), A(64)], [1152]),
        rows('F1', 0, 72, 15, [T(0, 64, 'desc'), A(64)], [1152]),
        rows('F2', 0, 72, 14, [T(0, 64, 'desc'), A(64)], [1080]),
    ]),
    ('PAT005', 305, [
        rows('G1', 0, 72, 12, [T(0, 64, 'desc'), A(64)], [936]),
        rows('G2', 0, 72, 18, [T(0, 64, 'desc'), A(64)], [1368]),
        rows('G3', 0, 72, 13, [T(0, 64, 'desc'), A(64)], [1008]),
    ]),
    ('PAT006', 306, [
        rows('G4', 0, 72, 10, [T(0, 64, 'desc'), A(64)], [792]),
        rows('H1', 0, 72, 5, [T(0, 64, 'desc'), A(64)], [432]),
        rows('H2', 0, 72, 5, [T(0, 64, 'desc'), A(64)], [432]),
        rows('I', 0, 72, 5, [T(0, 64, 'desc'), A(64)], [432]),
        # The second field of rows 1 and 2 is bound crosswise: position 63 shows row 2's, 67 row 1's.
        rows('J', 0, 64, 5, [T(0, 42, 'desc'), T(42, 6, 'units'), A(48, 'pct'), A(56)], [384], swap=(1, 2, 1)),
    ]),
    ('PAT007', 307, [
        rows('K', 0, 72, 13, [T(0, 64, 'desc'), A(64)], [1008]),
        rows('L', 0, 72, 9, [T(0, 64, 'desc'), A(64)], [720]),
        rows('M', 0, 64, 8, [T(0, 1, 'code'), T(1, 21, 'ref'), T(22, 26, 'desc'), A(48, 'pct'), A(56)], [576]),
        rows('N', 0, 72, 6, [T(0, 64, 'desc'), A(64)], [504]),
    ]),
    ('PAT008', 308, [
        rows('O', 0, 72, 5, [T(0, 64, 'desc'), A(64)], [360]),
        rows('P', 0, 72, 5, [T(0, 64, 'desc'), A(64)], [360]),
        rows('Q', 0, 72, 12, [T(0, 64, 'desc'), A(64)], [864]),
        rows('DEUDAS', 0, 72, 13, [T(0, 64, 'desc'), A(64)], [936]),
    ]),
]


LEFT, RIGHT = 32, 972
PITCH, HEAD = 14, 24


def spec(kind, width):
    return 'F12.2' if kind == 'F' else 'S{}'.format(width)


def column_edges(cols, gap):
    """Column x ranges: amounts 140 wide at the right, `gap` apart, texts share the rest by width
    and the last text reaches the first amount (a table's columns meet, a line's boxes keep `gap`)."""
    amounts = [c for c in cols if c[0] == 'F']
    texts = [c for c in cols if c[0] == 'S']
    right = RIGHT
    edges = {}
    for c in reversed(amounts):
        edges[id(c)] = (right - 140, right)
        right -= 140 + gap
    weights = [max(c[2], 6) for c in texts]
    total = sum(weights)
    x = LEFT
    room = right - LEFT
    for i, (c, w) in enumerate(zip(texts, weights)):
        width = max(48, int(room * w / total))
        edges[id(c)] = (x, right if i == len(texts) - 1 else min(x + width, right))
        x += width
    return [edges[id(c)] for c in cols]


def lang(out, texts):
    """The language lines of a text: e, c, g, and v where it is not the c text."""
    e, c, g = texts[:3]
    v = texts[3] if len(texts) > 3 else None
    out.append('  e: ' + e)
    out.append('  c: ' + c)
    out.append('  g: ' + g)
    if v is not None and v != c:
        out.append('  v: ' + v)


def generate(name, code, blocks):
    number = code - 300
    out = ['# Form 714 (wealth tax), page {}: its sections as lists of rows and their totals.'.format(number),
           '# Generated by tools/pages/pat_pages.py: edit the script, not this file. Format: README.md.',
           'page {} {} 3'.format(name, code), 'title']
    e, c, g = PAGE_TITLES[name]
    lang(out, ('Patrimonio 2003. Página {}: {}'.format(number, e), 'Patrimoni 2003. Pàgina {}: {}'.format(number, c),
               'Patrimonio 2003. Páxina {}: {}'.format(number, g)))
    out += ['', 'text 32 58 20 bold']
    lang(out, ('Impuesto sobre el Patrimonio', 'Impost sobre el Patrimoni', 'Imposto sobre o Patrimonio'))
    out += ['frame 850 28 130 68 w=2', 'text 915 48 11 center']
    lang(out, ('Modelo', 'Model', 'Modelo'))
    out += ['text 915 88 32 bold center', '  *: 714', 'text 838 88 12 right']
    lang(out, ('Página {}'.format(number), 'Pàgina {}'.format(number), 'Páxina {}'.format(number)))
    out += ['rule 24 104 980 104 w=2', 'help 702']
    bindings = []
    calcs = []
    rows = []
    entries = []  # (section key, first position) of each heading
    out.append('box 1 NIF1 S9 32 124 152 142 ro')
    lang(out, ('NIF | NIF del declarante', 'NIF | NIF del declarant', 'NIF | NIF do declarante'))
    out.append('box 2 ZAPEND S48 160 124 640 142 ro')
    lang(out, ('Apellidos y nombre | Apellidos y nombre del declarante', 'Cognoms i nom | Cognoms i nom del declarant',
               'Apelidos e nome | Apelidos e nome do declarante'))
    out.append('box 3 - S20 650 124 830 142 ro paint=2 noframe label=- cap=none')
    lang(out, ('Espacio reservado', 'Espai reservat', 'Espazo reservado'))
    bindings.append((1, PERSONAL + 86))
    position = 4
    y = 152
    for block in blocks:
        section = block['section']
        record = RECORDS[section]
        key = block['key']
        if block['kind'] == 'head':
            out.append('section 24 {} 956 18'.format(y))
            lang(out, section_name(key))
            entries.append((key, position))
            y += 24
            fields = block['fields']
            lines = [fields[:4], fields[4:8], fields[8:]]
            for line in lines:
                edges = column_edges(line, 6)
                for f, (l, r) in zip(line, edges):
                    key = f[3]
                    ro = ' ro' if f[0] == 'F' and f[1] >= 128 else ''
                    out.append('box {} {}{} {} {} {} {} {}{}'.format(position, 'CAB', position, spec(f[0], f[2]), l,
                                                                    y + 14, r, y + 30, ro))
                    lang(out, LABELS[key])
                    bindings.append((position, record + f[1]))
                    if position in block['calcs']:
                        calcs.append((position, block['calc'], record))
                    position += 1
                y += 36
            continue
        out.append('section 24 {} 956 18'.format(y))
        lang(out, section_name(key))
        entries.append((key, position))
        y += 22
        cols = block['cols']
        edges = column_edges(cols, 0)
        first = position
        out.append('table {} {} top={} pitch={} head={}'.format(first, block['count'], y + HEAD, PITCH, HEAD))
        for c, (l, r) in zip(cols, edges):
            out.append('col {}{}# {} {} {}'.format(block['ids'], cols.index(c), spec(c[0], c[2]), l, r))
            lang(out, UNCOUNTED_VALUE if c is cols[-1] and key in UNCOUNTED else LABELS[c[3]])
        out.append('end')
        rows.append((first, block['count'], record + block['at'], block['size'], tuple(c[1] for c in cols),
                     block['calc'], record, block['swap']))
        position = first + block['count'] * len(cols)
        y += HEAD + block['count'] * PITCH + 4
        for i, total in enumerate(block['totals']):
            label = (UNCOUNTED_TOTAL if key in UNCOUNTED else TOTAL) if i == 0 else tuple(
                t + ' ' + s for t, s in zip(TOTAL, ('de la sección', 'de la secció', 'da sección')))
            out.append('box {} TOT{} F12.2 {} {} {} {} ro cap=left capw=300'.format(position, position, RIGHT - 140, y,
                                                                                  RIGHT, y + 18))
            lang(out, label)
            bindings.append((position, record + total))
            position += 1
            y += 22
        y += 6
    assert y < 1330, (name, y)
    out.append('rule 24 1336 980 1336 w=2')
    out.append('box {} REFERENCIA S60 32 1342 412 1360 ro paint=2 noframe label=- cap=none'.format(position))
    lang(out, ('Referencia', 'Referència', 'Referencia'))
    bindings.append((position, PERSONAL + 21))
    out.append('box {} EJEMPLAR S60 420 1342 972 1360 ro paint=2 noframe label=- cap=none'.format(position + 1))
    lang(out, ('Ejemplar', 'Exemplar', 'Exemplar'))
    out.append('box {} PIE S20 32 1366 352 1384 ro paint=2 noframe label=- cap=none'.format(position + 2))
    lang(out, ('Pie de página', 'Peu de pàgina', 'Pé de páxina'))
    with open(output('resources', 'pages', name + '.page'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    return bindings, calcs, rows, entries


# The form's rows of the sections list besides the sections' own: (tab, kind, key, page, box index,
# images shut and open, texts). Kind 0 is a tab, 1 a root, 2 an entry, 3 a bold entry; the page is
# the position in the form's page list, the box the index of the one gone to. The sections' entries
# (kind 3, from their headings) follow the root of tab 1, but the debts', which follows that of tab 2.
INDEX = [
    (0, 0, '300T0', 0, 0, (0, 0), ('Declarante', 'Declarant', 'Declarante', None)),
    (1, 0, '300T1', 0, 0, (0, 0), ('Bienes y derechos', 'Béns i drets', 'Bens e dereitos', None)),
    (2, 0, '300T2', 0, 0, (0, 0), ('Deudas y liquidación', 'Deutes i liquidació', 'Débedas e liquidación', None)),
    (0, 1, '300D0', 0, 0, (0, 0), ('Datos de la declaración', 'Dades de la declaració', 'Datos da declaración', None)),
    (0, 2, '300D1', 1, 0, (3, 4), ('Identificación del sujeto pasivo', 'Identificació del subjecte passiu',
                                   'Identificación do suxeito pasivo', None)),
    (0, 2, '300D2', 1, 19, (3, 4), ('Representante', 'Representant', 'Representante', None)),
    (1, 1, '300B0', 0, 0, (0, 0), ('Bienes y derechos', 'Béns i drets', 'Bens e dereitos', None)),
    (2, 1, '300K0', 0, 0, (0, 0), ('Deudas y liquidación', 'Deutes i liquidació', 'Débedas e liquidación', None)),
    (2, 3, '300RES', 9, 2, (1, 2), ('Resumen de bienes y derechos y base imponible',
                                    'Resum de béns i drets i base imposable',
                                    'Resumo de bens e dereitos e base impoñible', None)),
    (2, 3, '300LIQ', 10, 2, (1, 2), ('Liquidación: cuota íntegra, límite conjunto y cuota a ingresar',
                                     'Liquidació: quota íntegra, límit conjunt i quota a ingressar',
                                     'Liquidación: cota íntegra, límite conxunto e cota que se vai ingresar', None)),
    (2, 2, '300N1', 11, 0, (9, 9), ('Documento de ingreso', 'Document d\'ingrés', 'Documento de ingreso', None)),
]


def write_index(headings):
    """The form's rows of AcceDirx and AcceDir{e,c,g,v}: the other forms' rows stay as they are.
    `headings`: (page number, section key, first position) of every section heading, in page order."""
    rows = [r for r in INDEX if r[1] <= 1]
    for page, key, first in headings:
        if key == 'DEUDAS':
            continue
        rows.append((1, 3, '300' + key, page, first - 1, (1, 2), section_name(key)))
    rows += [r for r in INDEX if r[0] < 2 and r[1] > 1]
    for page, key, first in headings:
        if key == 'DEUDAS':
            rows.append((2, 3, '300' + key, page, first - 1, (1, 2), section_name(key)))
    rows += [r for r in INDEX if r[0] == 2 and r[1] > 1]
    # In the table's order the tabs come first, then each tab's tree.
    rows.sort(key=lambda r: (r[1] != 0, r[0]))
    folder = os.path.join('resources', 'db', 'DatLocal')

    def rewrite(table, lines):
        with open(os.path.join(ROOT, folder, table + '.tsv'), encoding='utf-8') as f:
            old = f.read().splitlines()
        at = next((i for i, line in enumerate(old) if line.startswith(' 300\t')), len(old))
        kept = [line for line in old if not line.startswith(' 300\t')]
        with open(output(folder, table + '.tsv'), 'w', encoding='utf-8') as f:
            f.write('\n'.join(kept[:at] + lines + kept[at:]) + '\n')

    rewrite('AcceDirx', ['\t'.join(map(str, (' 300', kind, tab, key, page, box) + images))
                         for tab, kind, key, page, box, images, _ in rows])
    for i, l in enumerate('ecgv'):
        rewrite('AcceDir' + l, [' 300\t{}\t{}'.format(key, texts[i] if texts[i] is not None else texts[1])
                                for _, _, key, _, _, _, texts in rows])


def main():
    inc = ['// Binding and calculation tables of the form-714 section pages PAT002 to PAT008.',
           '// Generated by tools/pages/pat_pages.py with the page descriptions: edit the script, not this file.',
           '#pragma once', '', '#include "forms/pages/page714.h"', '#include "tallyvex.h"', '', 'namespace forms::pat {', '']
    registry = []
    columns = []
    runs = {}
    headings = []
    for name, code, blocks in PAGES:
        bindings, calcs, rows, entries = generate(name, code, blocks)
        headings += [(code - 300, key, first) for key, first in entries]
        inc.append('inline constexpr BoxBinding k{}Boxes[] = {{'.format(name))
        for i in range(0, len(bindings), 6):
            inc.append('    ' + ' '.join('{{{}, {}}},'.format(p, o) for p, o in bindings[i:i + 6]))
        inc.append('};')
        if calcs:
            inc.append('inline constexpr SectionCalc k{}Calcs[] = {{'.format(name))
            for i in range(0, len(calcs), 3):
                line = ' '.join('{{{}, Calculos714{}, {}}},'.format(p, c, r) for p, c, r in calcs[i:i + 3])
                inc.append('    ' + line)
            inc.append('};')
        runs[name] = []
        for first, count, start, size, offsets, calc, record, swap in rows:
            if offsets not in columns:
                columns.append(offsets)
            swapped = ', {{{}, {}, {}}}'.format(*swap) if swap else ''
            runs[name].append('    {{{}, {}, {}, {}, kColumns{}, Calculos714{}, {}{}}},'.format(
                first, count, start, size, columns.index(offsets), calc, record, swapped))
        head_calcs = 'k{}Calcs'.format(name) if calcs else '{}'
        registry.append('    {{{}, "{}", k{}Boxes, {}, k{}Rows}},'.format(code, name, name, head_calcs, name))
    for i, offsets in enumerate(columns):
        inc.append('inline constexpr std::size_t kColumns{}[] = {{{}}};'.format(i, ', '.join(map(str, offsets))))
    for name, lines in runs.items():
        inc.append('inline constexpr SectionRows k{}Rows[] = {{'.format(name))
        inc += lines
        inc.append('};')
    inc.append('inline constexpr SectionPage kSectionPages[] = {')
    inc += registry
    inc.append('};')
    inc += ['', '}  // namespace forms::pat', '']
    with open(output('forms', 'pages', 'page714_layout.inc'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(inc))
    write_index(headings)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == '--into':
        OUT = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit('usage: pat_pages.py [--into FOLDER]')
    main()
