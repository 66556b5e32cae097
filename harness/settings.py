"""The paths a run is given through the environment (CTest sets them; see tests/e2e), so a test
runs the same under `ctest` as by hand with those variables set."""

import os


class MissingSetting(RuntimeError):
    pass


def setting(name):
    """The value of an environment variable that must be set and not empty."""
    value = os.environ.get(name)
    if not value:
        raise MissingSetting(f"{name} is not set; run this through ctest or set it by hand")
    return value
