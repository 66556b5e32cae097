"""Makes the fresh Wine prefix that every Wine test of this run starts from a copy of.

usage: make_prefix.py PREFIX
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_session  # noqa: E402


def main():
    prefix = os.path.abspath(sys.argv[1])
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    env = wine_session.wine_environment(prefix)
    # No display: nothing is shown while the prefix is made.
    env.pop("DISPLAY", None)
    subprocess.run([wine_session.WINE, "wineboot", "--init"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    # The prefix is complete only once its server has written everything and gone.
    subprocess.run([wine_session.WINESERVER, "-w"], env=env, check=True, timeout=120)
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        sys.exit("wineboot made no registry in " + prefix)


if __name__ == "__main__":
    main()
