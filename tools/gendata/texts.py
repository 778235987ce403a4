"""Text banks: 6 unused bytes, s16 big-endian count n, then n strings in Java's writeUTF form
(u16 big-endian byte length + modified UTF-8).  Readers upper-case and trim every text."""

from binio import write_utf, s16le
import struct

HEADER_FILL = b'TXTBNK'  # 6 bytes the reader skips


def text_bank(texts, count=None):
    """Entry bytes of one bank; `count` overrides the stored count (for broken variants)."""
    n = len(texts) if count is None else count
    return HEADER_FILL + struct.pack('>h', n) + b''.join(write_utf(t) for t in texts)


BANK0_SIZE = 120

# Bank 0: general texts.  Texts 107, 69, 109, 73 and 71 carry the "#SK" key mark;
# text 29 is the key name put in its place (the game also looks for it in text
# 57, the investment prompt, which is left only through the right softkey, so
# it names that key itself); text 28 carries "X.X.X" for the version.
BANK0 = {
    0: 'Quit to menu', 1: 'New game', 2: 'Continue', 3: 'World map',
    4: '- Sample -', 5: 'Data set', 6: 'Sound', 7: 'Help', 8: 'About', 9: 'Exit',
    10: 'Options', 11: 'Paused', 12: 'Resume', 13: 'Restart level',
    14: 'Quit to the main menu? Progress since the last save point is lost.',
    15: 'Yes', 16: 'No', 17: 'OK', 18: 'Back', 19: 'Next', 20: 'Return', 21: 'Select',
    22: 'Enable sound?', 23: 'On', 24: 'Off', 25: 'Saved',
    26: 'Loading...', 27: 'You have fallen. Try again?',
    28: 'Duskveil sample data^Version X.X.X^^Synthetic data made by the gendata tool. '
        'It holds no original game data.^^Thanks for testing!',
    29: '5',
    30: 'Move with the arrow keys or 4 and 6. Jump with 2 or up.',
    31: 'Attack with fire or 5. Hold it to charge a strong blow.',
    32: 'Magic uses the blue bar. Collect orbs to refill it.',
    33: 'Save points keep your progress. Continue from the main menu.',
    34: 'Hint 34', 35: 'Hint 35',
    36: 'This is a text screen of the sample data set.^It has two lines.',
    37: 'Start a new game? The saved game is replaced.',
    38: 'Points', 39: 'Health', 40: 'Magic', 41: 'Story', 
    42: 'Long ago the veil of dusk fell over the valley. '
        'This sample story scrolls over the backdrop of area 12. '
        'Every word is made up for testing, line after line after line. '
        'Press OK to go to the world map.',
    43: 'Level',
    44: 'Green Gate', 45: 'Old Road', 46: 'Stone Mill', 47: 'Mill Cellar', 48: 'River Run',
    49: 'Ash Wood', 50: 'Deep Wood', 51: 'Tower Foot', 52: 'Tower Hall', 53: 'Tower Top',
    54: 'The Last Gate', 55: 'Area 55', 56: 'Area 56',
    57: 'Coins buy upgrades. Press the right softkey to spend them.',
    58: 'Area 58', 59: 'Area 59',
    60: 'Health piece # of 4', 61: 'Magic piece # of 4',
    62: 'Health raised!', 63: 'Magic raised!',
    64: 'Text 64', 65: 'Text 65', 66: 'Text 66', 67: 'Text 67', 68: 'Text 68',
    69: 'Press #SK near a lever to pull it.',
    70: 'Text 70',
    71: 'Hold #SK to guard.',
    72: 'Tip: save points glow when you pass them.',
    73: 'Tip: press #SK twice for a double strike.',
    74: 'Tip: invest points after each level.',
    75: 'Tip: some walls break under strong blows.',
    76: 'Tip: bosses flash before they charge.',
    77: 'Text 77', 78: 'Text 78', 79: 'Text 79',
    80: 'Power', 81: 'Speed', 82: 'Reach', 83: 'Regen', 84: 'LV',
    85: 'Text 85', 86: 'Invest your points now?', 87: 'A new weapon!',
    88: 'Text 88', 89: 'A health piece!',
    90: 'Text 90', 91: 'Text 91', 92: 'Text 92', 93: 'Text 93', 94: 'Text 94',
    95: 'Leave the investment screen?',
    96: 'Text 96', 97: 'Text 97', 98: 'Text 98', 99: 'Text 99', 100: 'Text 100',
    101: 'Text 101', 102: 'Text 102', 103: 'Text 103', 104: 'Text 104', 105: 'Text 105',
    106: 'Press any key',
    107: 'Controls^Left and right or 4 and 6: walk. Up or 2: jump. '
         'Fire or #SK: attack. Down or 8: crouch. Star: magic. '
         'Hash: change weapon. Left softkey: pause.^Goal^Reach the end of each level. '
         'Defeat the guards, find the pieces, save often and invest your points. '
         'Each level has hidden corners worth a look. The world map lets you play a '
         'finished level again. Good luck in the dusk!',
    108: 'Text 108',
    109: 'Press #SK to open the chest.',
    110: 'Tip: the world map shows every level you reached.',
    111: 'Choose a skill and press OK to invest.',
    112: 'A magic piece!', 113: 'Magic regeneration!',
    114: 'Tip: \u00e9t\u00e9, stra\u00dfe, \u00e7a va: accents are drawn too.',
}


def bank0_texts():
    return [BANK0.get(i, 'Text %d' % i) for i in range(BANK0_SIZE)]


def level_bank_texts(bank):
    """Banks 1..12: texts of one level (bank 12 belongs to the final level; its text 15 is
    the ending text)."""
    out = ['Level bank %d text %d' % (bank, i) for i in range(24)]
    out[0] = 'Speaker A'
    out[1] = 'Speaker B'
    out[2] = 'Speaker C'
    out[3] = 'Welcome to level bank %d.' % bank
    if bank == 12:
        out[15] = 'The dusk lifts. The valley is free. Thank you for playing the sample data set.'
    return out
