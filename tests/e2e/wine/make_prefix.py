"""Makes the fresh Wine prefix that every Wine test of this run starts from a copy of.

usage: make_prefix.py PREFIX
"""

import sys

from harness.wine import make_prefix

if __name__ == "__main__":
    make_prefix(sys.argv[1])
