#!/usr/bin/env python3
"""Checks the Lumivex content tables before they are built into the game.

Usage:
    python3 check_tables.py [--dir CONTENT_DIR] [--icons NODE_MODULES_DIR]

Without --icons the picture ids are only checked for their form; with it every
id must exist in @iconify-json/noto and @iconify-json/flag (icons or aliases),
and no two levels may end up on the same drawing.

Exit code 0 when every rule holds, 1 otherwise. Each problem is printed as
"file:line: message".
"""

import argparse
import collections
import hashlib
import json
import os
import sys
import unicodedata

LEVELS = 'Tessel - Lumivex - Levels.csv'
CATEGORIES = 'Tessel - Lumivex - Categories.csv'
SETTINGS = 'Tessel - Lumivex - Settings.csv'

LANGUAGES = ['Russian', 'English', 'German', 'French', 'Spanish']
# Category number -> English name, in display order; 0 is the tutorial category.
CATEGORY_NAMES = ['Animals', 'Sport', 'Food', 'Nature', 'Cities',
                  'Literature', 'Personality', 'Music', 'Flags', 'Movies']
# The Russian names are keys: the game maps them to title keys and pictures.
RUSSIAN_NAMES = {
    'Animals': 'Животные', 'Sport': 'Спорт', 'Food': 'Еда', 'Nature': 'Природа',
    'Cities': 'Города', 'Literature': 'Литература', 'Personality': 'Личности',
    'Music': 'Музыка', 'Flags': 'Флаги', 'Movies': 'Фильмы',
}
# Order of the level rows: the tutorial level, then whole categories.
LEVEL_ORDER = ['Animals', 'Sport', 'Food', 'Nature', 'Cities',
               'Literature', 'Personality', 'Music', 'Movies', 'Flags']
BUILT_IN = {'Animals', 'Sport', 'Food'}
STATES = ['DEFAULT', 'FREE', 'OPENED', 'HIT_OFFER', 'WITH_DISCOUNT']
LOCKED_STATES = {'FREE', 'HIT_OFFER', 'WITH_DISCOUNT'}
PRICE_TYPES = {'VIRTUAL_CURRENCY'}
LANGUAGE_IDS = {'English', 'Russian', 'German', 'French', 'Spanish'}
TUTORIAL = ['Animals', 'noto:cat-face', 'Кот', 'Cat', 'Katze', 'Chat', 'Gato']
MAX_LETTERS = 10
LEVELS_PER_CATEGORY = 100
PICTURE_SETS = {'noto': '@iconify-json/noto', 'flag': '@iconify-json/flag'}


class Report:
    def __init__(self):
        self.problems = []

    def add(self, where, message):
        self.problems.append(f'{where}: {message}')


def read_table(path, report):
    """Returns the rows (lists of cells) with their line numbers, or None."""
    name = os.path.basename(path)
    try:
        raw = open(path, 'rb').read()
    except OSError as error:
        report.add(name, f'cannot be read ({error.strerror})')
        return None
    if raw.startswith(b'\xef\xbb\xbf'):
        report.add(name, 'starts with a byte order mark; save it as UTF-8 without BOM')
        raw = raw[3:]
    try:
        text = raw.decode('utf-8')
    except UnicodeDecodeError as error:
        report.add(name, f'is not valid UTF-8 (byte {error.start})')
        return None
    if '\r' in text:
        report.add(name, 'has carriage returns; use LF line endings only')
        text = text.replace('\r', '')
    if text.endswith('\n'):
        # The import reads every line up to the last one as a row, so a final
        # line break would become an empty row.
        report.add(name, 'ends with a line break; the last row must be the last line')
        text = text.rstrip('\n')
    rows = []
    for number, line in enumerate(text.split('\n'), start=1):
        where = f'{name}:{number}'
        if line == '':
            report.add(where, 'empty line')
            continue
        if '"' in line:
            report.add(where, 'contains a quote; cells are never quoted')
        if line != line.strip():
            report.add(where, 'has leading or trailing spaces')
        cells = line.split(',')
        for cell in cells:
            if cell != cell.strip():
                report.add(where, f'cell "{cell}" has surrounding spaces')
            if unicodedata.normalize('NFC', cell) != cell:
                report.add(where, f'cell "{cell}" is not in NFC form (use precomposed letters)')
        rows.append((number, cells))
    return rows


def is_headword(word):
    """A capital first letter, the rest lower case, letters only."""
    if not word:
        return False
    if not all(unicodedata.category(ch).startswith('L') for ch in word):
        return False
    first, rest = word[0], word[1:]
    return first == first.upper() and first != first.lower() and rest == rest.lower()


def utf16_length(word):
    return len(word.encode('utf-16-le')) // 2


class Pictures:
    """Picture ids of the iconify sets, resolved through aliases to a drawing."""

    def __init__(self, node_modules):
        self.sets = {}
        for prefix, package in PICTURE_SETS.items():
            path = os.path.join(node_modules, package, 'icons.json')
            with open(path, encoding='utf-8') as handle:
                self.sets[prefix] = json.load(handle)

    def drawing(self, picture_id):
        """A fingerprint of the drawing behind the id, or None when it does not exist."""
        prefix, _, name = picture_id.partition(':')
        data = self.sets.get(prefix)
        if data is None:
            return None
        aliases = data.get('aliases', {})
        seen = set()
        while name in aliases and name not in seen:
            seen.add(name)
            name = aliases[name]['parent']
        icon = data.get('icons', {}).get(name)
        if icon is None:
            return None
        return hashlib.sha256(icon['body'].encode('utf-8')).hexdigest()


def check_levels(path, report, pictures):
    rows = read_table(path, report)
    if rows is None:
        return
    name = os.path.basename(path)
    expected_header = ['Category', 'Picture'] + LANGUAGES
    if not rows or rows[0][1] != expected_header:
        report.add(f'{name}:1', 'header must be ' + ','.join(expected_header))
        return
    data = rows[1:]
    if not data:
        report.add(name, 'has no levels')
        return
    if data[0][1] != TUTORIAL:
        report.add(f'{name}:{data[0][0]}', 'the first level must be the tutorial level ' + ','.join(TUTORIAL))

    words_seen = [dict() for _ in LANGUAGES]
    pictures_seen = {}
    drawings_seen = {}
    counts = collections.Counter()
    order = []
    for number, cells in data:
        where = f'{name}:{number}'
        if len(cells) != len(expected_header):
            report.add(where, f'has {len(cells)} cells, expected {len(expected_header)}')
            continue
        category, picture, *words = cells
        if category not in CATEGORY_NAMES:
            report.add(where, f'unknown category "{category}"')
        counts[category] += 1
        if not order or order[-1] != category:
            order.append(category)

        prefix, colon, icon = picture.partition(':')
        if not colon or prefix not in PICTURE_SETS or not icon:
            report.add(where, f'picture "{picture}" must be noto:NAME or flag:NAME')
        elif category == 'Flags' and prefix != 'flag':
            report.add(where, 'flag levels take their picture from the flag set')
        elif category != 'Flags' and prefix != 'noto':
            report.add(where, 'only flag levels take pictures from the flag set')
        if picture in pictures_seen:
            report.add(where, f'picture "{picture}" is already used on line {pictures_seen[picture]}')
        pictures_seen.setdefault(picture, number)
        if pictures is not None and colon:
            drawing = pictures.drawing(picture)
            if drawing is None:
                report.add(where, f'picture "{picture}" does not exist in {PICTURE_SETS.get(prefix, prefix)}')
            elif drawing in drawings_seen and drawings_seen[drawing][1] != picture:
                other_line, other = drawings_seen[drawing]
                report.add(where, f'picture "{picture}" is the same drawing as "{other}" on line {other_line}')
            else:
                drawings_seen.setdefault(drawing, (number, picture))

        for index, word in enumerate(words):
            language = LANGUAGES[index]
            if word == '':
                report.add(where, f'{language} word is empty')
                continue
            if not is_headword(word):
                report.add(where, f'{language} word "{word}" must be letters only, capital first letter, rest lower case')
            length = utf16_length(word)
            if length > MAX_LETTERS:
                report.add(where, f'{language} word "{word}" has {length} letters, at most {MAX_LETTERS}')
            key = word.casefold()
            if key in words_seen[index]:
                report.add(where, f'{language} word "{word}" is already used on line {words_seen[index][key]}')
            else:
                words_seen[index][key] = number

    expected_order = LEVEL_ORDER
    if order != expected_order:
        report.add(name, 'levels must be grouped by category in the order ' + ', '.join(expected_order))
    for category in CATEGORY_NAMES:
        expected = LEVELS_PER_CATEGORY + (1 if category == 'Animals' else 0)
        if counts[category] != expected:
            report.add(name, f'{category} has {counts[category]} levels, expected {expected}')


def check_categories(path, report):
    rows = read_table(path, report)
    if rows is None:
        return None
    name = os.path.basename(path)
    if not rows or rows[0][1][2:] != LANGUAGES or len(rows[0][1]) != 2 + len(LANGUAGES):
        report.add(f'{name}:1', 'header must be Id,State,' + ','.join(LANGUAGES))
        return None
    data = rows[1:]
    states = {}
    if len(data) != len(CATEGORY_NAMES):
        report.add(name, f'has {len(data)} categories, expected {len(CATEGORY_NAMES)}')
    for position, (number, cells) in enumerate(data):
        where = f'{name}:{number}'
        if len(cells) != 2 + len(LANGUAGES):
            report.add(where, f'has {len(cells)} cells, expected {2 + len(LANGUAGES)}')
            continue
        identifier, state, *names = cells
        if not identifier.isdigit():
            report.add(where, f'Id "{identifier}" is not a decimal number')
            continue
        category_id = int(identifier)
        if category_id != position:
            report.add(where, f'Id {category_id} out of order, expected {position}')
        if not 0 <= category_id < len(CATEGORY_NAMES):
            report.add(where, f'unknown category number {category_id}')
            continue
        category = CATEGORY_NAMES[category_id]
        if state not in STATES:
            report.add(where, f'state "{state}" is not one of ' + ', '.join(STATES))
        elif category in BUILT_IN and state != 'OPENED':
            report.add(where, f'{category} is built in and must be OPENED')
        elif category not in BUILT_IN and state not in LOCKED_STATES:
            report.add(where, f'{category} is a locked category: FREE, HIT_OFFER or WITH_DISCOUNT')
        states[category_id] = state
        for language, category_name in zip(LANGUAGES, names):
            if ';' in category_name:
                report.add(where, f'{language} name "{category_name}" contains ";" (the import cuts the name there)')
            if category_name != RUSSIAN_NAMES[category]:
                report.add(where, f'{language} name must be the Russian key "{RUSSIAN_NAMES[category]}"')
    return states


def split_sections(rows, name, report):
    """Settings rows grouped under the "Kind" header line that precedes them."""
    sections = collections.OrderedDict()
    header = None
    for number, cells in rows:
        if cells[0] == 'Kind':
            header = cells
            continue
        if header is None:
            report.add(f'{name}:{number}', 'row before the first "Kind" header line')
            continue
        if len(cells) != len(header):
            report.add(f'{name}:{number}', f'has {len(cells)} cells, its header has {len(header)}')
            continue
        record = dict(zip(header, cells))
        sections.setdefault(cells[0], []).append((number, record))
    return sections


def check_settings(path, report, states):
    rows = read_table(path, report)
    if rows is None:
        return
    name = os.path.basename(path)
    sections = split_sections(rows, name, report)

    categories = sections.get('Category', [])
    if [int(r['Id']) for _, r in categories if r.get('Id', '').isdigit()] != list(range(len(CATEGORY_NAMES))):
        report.add(name, 'Category rows must list Id 0 to 9 in order')
    for number, record in categories:
        where = f'{name}:{number}'
        if not record.get('Id', '').isdigit() or int(record['Id']) >= len(CATEGORY_NAMES):
            report.add(where, f'unknown category Id "{record.get("Id")}"')
            continue
        category_id = int(record['Id'])
        category = CATEGORY_NAMES[category_id]
        price = record.get('Price', '')
        if not price.isdigit():
            report.add(where, f'Price "{price}" is not a whole number of coins')
        elif states and states.get(category_id) == 'FREE' and int(price) != 0:
            report.add(where, 'a FREE category costs 0 coins')
        elif states and states.get(category_id) in LOCKED_STATES - {'FREE'} and int(price) == 0:
            report.add(where, 'a paid category needs a price above 0')
        if record.get('TypeOfPrice') not in PRICE_TYPES:
            report.add(where, 'TypeOfPrice must be ' + ', '.join(sorted(PRICE_TYPES)))
        folder = record.get('NamePictureForLevels', '')
        if category in BUILT_IN and folder != category:
            report.add(where, f'built-in category {category} must use the picture folder "{category}"')
        if category not in BUILT_IN and (folder in BUILT_IN or not folder):
            report.add(where, f'{category} needs a pack folder name of its own')

    players = sections.get('Player', [])
    if len(players) != 1:
        report.add(name, 'needs exactly one Player row')
    for number, record in players:
        if not record.get('Coins', '').isdigit():
            report.add(f'{name}:{number}', 'Player Coins must be a whole number')

    languages = sections.get('Language', [])
    offered = [record.get('SystemAnalog') for _, record in languages]
    if sorted(offered) != sorted(LANGUAGE_IDS):
        report.add(name, 'Language rows must offer ' + ', '.join(sorted(LANGUAGE_IDS)))
    for number, record in languages:
        where = f'{name}:{number}'
        for field in ('FullIconName', 'EnglishFullName', 'Picture'):
            if not record.get(field):
                report.add(where, f'{field} is empty')
        if record.get('Picture') and not record['Picture'].startswith('flag:'):
            report.add(where, 'the language icon is drawn from the flag set')


def main():
    parser = argparse.ArgumentParser(description='Check the Lumivex content tables.')
    parser.add_argument('--dir', default=os.path.dirname(os.path.abspath(__file__)),
                        help='folder holding the tables (default: this script\'s folder)')
    parser.add_argument('--icons', help='node_modules folder with @iconify-json/noto and @iconify-json/flag')
    options = parser.parse_args()

    report = Report()
    pictures = None
    if options.icons:
        try:
            pictures = Pictures(options.icons)
        except (OSError, ValueError) as error:
            report.add(options.icons, f'picture sets cannot be read ({error})')
    check_levels(os.path.join(options.dir, LEVELS), report, pictures)
    states = check_categories(os.path.join(options.dir, CATEGORIES), report)
    check_settings(os.path.join(options.dir, SETTINGS), report, states)

    for problem in report.problems:
        print(problem)
    if report.problems:
        print(f'{len(report.problems)} problem(s) found')
        return 1
    print('content tables are consistent' + ('' if pictures else ' (picture ids not looked up: no --icons)'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
