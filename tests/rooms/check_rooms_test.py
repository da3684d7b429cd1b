#!/usr/bin/env python3
"""The check of the rooms' order, on small trees of its own: what it lets pass, and what it
refuses with the rule it names."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-rooms"


def run_check(files):
    """Runs the check on a tree of the given {path: text}; gives (exit code, output lines)."""
    with tempfile.TemporaryDirectory() as root:
        root = pathlib.Path(root)
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        result = subprocess.run(
            [sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True
        )
        return result.returncode, result.stdout.splitlines()


class RoomOrder(unittest.TestCase):
    def test_includes_downwards_pass(self):
        cases = {
            "src/shop/price.cpp": '#include "tabledb/record.h"\n#include "screen/message_dialog.h"\n',
            "src/service/lines/line.cpp": '#include "shop/price.h"\n#include "printing/job.h"\n',
            "src/backoffice/x_screen.cpp": '#include "screen/widgets/lista.h"\n#include "cash/a.h"\n',
            "src/app/main.cpp": '#include "backoffice/x_screen.h"\n',
            "src/unbuilt/cash.cpp": '#include "service/tables/mesa.h"\n',
            "src/core/text.cpp": '#include <string>\n#include "platform/clock.h"\n',
        }
        self.assertEqual(run_check(cases), (0, []))

    def test_wrong_includes_name_their_rule(self):
        cases = [
            (
                "src/shop/price.cpp",
                "service/request/request_screen.h",
                "src/shop/price.cpp includes service-room service/request/request_screen.h: "
                "shop may include only platform, core, tabledb, screen, shop",
            ),
            (
                "src/shop/price.cpp",
                "screen/widgets/lista.h",
                "src/shop/price.cpp includes widget header screen/widgets/lista.h: "
                "the shop floor holds records and rules, no screen",
            ),
            (
                "src/service/lines/line.cpp",
                "screen/widgets.h",
                "src/service/lines/line.cpp includes widget header screen/widgets.h: "
                "a rule file (not *_screen or *_dialog) holds no widget",
            ),
            (
                "src/network/staff.h",
                "cash/business.h",
                "src/network/staff.h includes cash-room cash/business.h: "
                "network may include only platform, core, tabledb, screen, shop, network",
            ),
            (
                "src/unbuilt/devices.cpp",
                "printing/job.h",
                "src/unbuilt/devices.cpp includes printing-room printing/job.h: "
                "devices may include only platform, core, tabledb, screen, shop, network, devices",
            ),
            (
                "src/tabledb/table.cpp",
                "screen/theme.h",
                "src/tabledb/table.cpp includes screen-room screen/theme.h: "
                "tabledb may include only platform, core, tabledb",
            ),
        ]
        for file, header, message in cases:
            with self.subTest(file=file, header=header):
                self.assertEqual(run_check({file: f'#include "{header}"\n'}), (1, [message]))


if __name__ == "__main__":
    unittest.main()
