"""The levels profile: every played level loads from its packs as the level format says."""

import struct
import unittest

import _util  # noqa: F401  (puts the kit on the path)
import dataset
import pack

PLAYED = list(range(11)) + [16]
AREAS = [11, 12, 13, 14, 15]
# level -> (level pack, tileset pack, "/21" entries tileset, far, bottom, upper)
LEVELS = {
    0: ('3', '3', (1, 2, 3, 4)), 1: ('4', '3', (1, 2, 3, 4)), 2: ('5', '5', (5, 6, 7, 8)),
    3: ('6', '5', (5, 6, 7, 8)), 4: ('7', '5', (5, 6, 7, 8)), 5: ('8', '3', (1, 2, 15, 16)),
    6: ('9', '3', (1, 2, 15, 16)), 7: ('10', '10', (9, 10, 11, 12)), 8: ('11', '10', (9, 10, 11, 12)),
    9: ('12', '10', (9, 10, 11, 12)), 10: ('13', None, (None, None, 19, 20)),
    11: ('14', '14', (1, 2, 3, 4)), 12: ('15', '15', (5, 6, 7, 8)), 13: ('16', '14', (1, 2, 15, 16)),
    14: ('17', '17', (9, 10, 11, 12)), 15: ('18', None, (None, None, 19, 20)),
    16: ('19', '19', (5, 6, 7, 8)),
}


def layer(entries, first):
    """(width, height, tiles, transforms) of the layer at entries first..first+2."""
    tiles, size, flips = entries[first], entries[first + 1], entries[first + 2]
    w, h = struct.unpack_from('<HH', size, 0)
    return w, h, tiles, flips


def records(data):
    """The object list's records as lists of signed 16-bit values."""
    out, p = [], 0
    while p < len(data):
        n = struct.unpack_from('<b', data, p)[0]
        if n < 0 or p + 1 + 2 * n > len(data):
            raise ValueError('record at %d runs past the list' % p)
        out.append(list(struct.unpack_from('<%dh' % n, data, p + 1)))
        p += 1 + 2 * n
    return out


class LevelsProfile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = dataset.build('levels')
        cls.packs = {}

    def entries(self, name):
        if name not in self.packs:
            self.packs[name] = pack.read_pack(self.files, name)
        return self.packs[name]

    def test_sample_includes_levels(self):
        self.assertEqual(dataset.build('sample'), self.files)

    def check_layer(self, w, h, tiles, flips, where):
        self.assertEqual(len(tiles), w * h, where)
        self.assertGreaterEqual(len(flips), (w * h + 3) // 4, where)

    def test_played_levels_have_every_part(self):
        for lv in PLAYED:
            level_pack, tileset_pack, _ = LEVELS[lv]
            e = self.entries(level_pack)
            cw, ch, cells, cflips = layer(e, 2)
            bw, bh, btiles, bflips = layer(e, 5)
            uw, uh, utiles, uflips = layer(e, 8)
            self.assertEqual((cw, ch), (uw, uh), lv)
            self.assertEqual((bw, bh), (uw, uh), lv)
            self.assertGreaterEqual(uw, 12, lv)
            self.assertGreaterEqual(uh, 16, lv)
            self.assertNotEqual(uw, 13, lv)
            self.assertNotIn(uh, (16, 17), lv)
            for w, h, t, f in ((cw, ch, cells, cflips), (bw, bh, btiles, bflips), (uw, uh, utiles, uflips)):
                self.check_layer(w, h, t, f, lv)
            # Bottom and upper tiles index the 16 modules of the layer sheets.
            self.assertTrue(all(t < 16 or t == 255 for t in btiles + utiles), lv)
            # Solid floor under the player, free cells above it.
            self.assertEqual(cells[(uh - 1) * uw + 5], 24, lv)
            recs = records(e[0])
            players = [r for r in recs if r[0] == 0]
            self.assertEqual(len(players), 1, lv)
            px, py = players[0][2] & 0xFFFF, players[0][3] & 0xFFFF
            self.assertLess(py, uh * 20, lv)
            self.assertEqual(cells[(py // 20) * uw + px // 20], 255, lv)
            self.assertTrue(all(len(r) <= 20 for r in recs), lv)
            self.assertGreaterEqual(struct.unpack_from('<b', e[1], 0)[0], 1, lv)
            if tileset_pack is not None:
                t = self.entries(tileset_pack)
                fw, fh, ftiles, fflips = layer(t, 11)
                kw, kh, ktiles, kflips = layer(t, 14)
                self.check_layer(fw, fh, ftiles, fflips, lv)
                self.check_layer(kw, kh, ktiles, kflips, lv)
                self.assertTrue(all(x < 25 for x in ktiles), lv)

    def test_camera_regions_leave_no_gap(self):
        # In a level with camera regions (type 22), every x lies in one: where the
        # player stands in none (on top of a wall between an arena and the section
        # beyond it), the view stays on the last region with the player out of it.
        for lv in PLAYED:
            e = self.entries(LEVELS[lv][0])
            uw = layer(e, 8)[0]
            spans = sorted((r[2] + r[6], r[2] + r[6] + r[8]) for r in records(e[0]) if r[0] == 22 and r[5] & 0x8)
            if not spans:
                continue
            covered = 0
            for x1, x2 in spans:
                self.assertLessEqual(x1, covered, (lv, 'no region over x %d..%d' % (covered, x1)))
                covered = max(covered, x2)
            self.assertGreaterEqual(covered, uw * 20, (lv, spans))

    def test_rising_raft_stops_below_solid_ground_clear_of_its_riders(self):
        # A raft of floating blocks (type 82 with a role, value 6, of 1 to 6: the
        # members and the blocks that join it) stops for good only where the top of a block meets solid
        # ground in its own column or the next ones (two to the left, one to the
        # right). A ceiling over a rider's head holds it one tick at a time only: it
        # creeps on and squeezes the rider up through the ceiling, out of the map.
        def solid(code):
            return 16 <= code < 255
        for lv in PLAYED:
            e = self.entries(LEVELS[lv][0])
            w, _, cells, _ = layer(e, 2)
            blocks = [r for r in records(e[0]) if r[0] == 82 and len(r) > 6 and r[6] <= 6]
            if not blocks:
                continue
            top_row = (max(r[3] for r in blocks if r[6] <= 3) - 8) // 20   # the members' tops
            xs = [r[2] for r in blocks]
            rider_cols = range((min(xs) - 8) // 20, (max(xs) + 8) // 20 + 1)
            over_riders = [(c, row) for row in range(top_row) for c in rider_cols
                           if solid(cells[row * w + c])]
            self.assertEqual(over_riders, [], lv)
            # The raft's top stops 1 px below the cell, a 40-px rider's head 20 px
            # above the cell's top: row 1 or lower keeps it in the map.
            stops = [(c, row) for row in range(1, top_row) for x in xs
                     for c in range(x // 20 - 2, x // 20 + 2) if solid(cells[row * w + c])]
            self.assertNotEqual(stops, [], lv)

    def test_group_records_keep_their_uid_ranges(self):
        import level_content
        for lv in PLAYED:
            recs, cells, tiles = level_content.content(lv, 40, 18)
            uids = [r[1] for r in recs]
            self.assertEqual(len(uids), len(set(uids)), lv)
            for g in level_content.GROUPS:
                fn = g.LEVELS.get(lv)
                if fn is None:
                    continue
                base = level_content.uid_base(g)
                for r in fn(40, 18).get('records', []):
                    self.assertTrue(base <= r[1] < base + 100, (lv, g.__name__, r))
            for (x, y) in list(cells) + list(tiles):
                self.assertTrue(0 <= x < 40 and 0 <= y < 18, (lv, x, y))

    def test_layer_sheets_each_level_reads(self):
        sheets = self.entries('21')
        for lv, (_, _, wanted) in LEVELS.items():
            for k, entry in enumerate(wanted):
                if entry is None:
                    continue
                self.assertIsNotNone(sheets[entry], (lv, k, entry))

    def test_world_map_areas_keep_their_backdrops(self):
        for area in AREAS:
            level_pack, tileset_pack, _ = LEVELS[area]
            e = self.entries(level_pack)
            for first in (0, 3):
                w, h, tiles, flips = layer(e, first)
                self.check_layer(w, h, tiles, flips, area)
            if tileset_pack is not None:
                t = self.entries(tileset_pack)
                for first in (6, 9):
                    w, h, tiles, flips = layer(t, first)
                    self.check_layer(w, h, tiles, flips, area)


class PlayerSheet(unittest.TestCase):
    def test_every_player_animation_exists(self):
        # The player takes animations up to 51 (finishers 38..46, grabs and
        # falls up to 51): each must be on its sheet, or painting it fails.
        import sprites
        self.assertGreaterEqual(len(sprites.sprite(0).anims), 52)


if __name__ == '__main__':
    unittest.main()
