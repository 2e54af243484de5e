"""bench_objects: one step's chain of web test objects,
    Browser("b").Page("p").WebEdit("e").Set("x")
through a bench build of the web package (FerrundBench.so: actions and service requests
answered at once in this process; the object library holds 100 chains, this one last),
against Child("b").Child("p").Child("e").Set("x") on a bare server (BenchChain.so), in the
same python3 run. Ends with: RATIO objects_step <measured> goal 3"""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("VL_BUILD_DIR", os.path.join(ROOT, "build"))
STAGE = os.path.join(BUILD, "stage")
CHAINS = 100
ROUNDS = 7
CALLS = 200

CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<root>
  <URL><INTERF_URL url="http://127.0.0.1:9/interf"/><UPLOAD_URL url="http://127.0.0.1:9/upload"/></URL>
  <RC language="en"/>
  <LOG logLevel="ERROR"/>
  <RUN error_handling="0"/>
  <BROWSER runtime="firefox.exe"><item name="firefox.exe" path="/bin/true"/></BROWSER>
</root>
"""


def library():
    def chain(browser, page, edit):
        return ('<Object type="Web" class="Browser" name="%s"><Properties/>'
                '<Object type="Web" class="Page" name="%s"><Properties/>'
                '<Object type="Web" class="WebEdit" name="%s" identtype="0"><Properties>'
                '<item name="xpath" value="//input[@id=\'%s\']" match="0" pattern="0"/></Properties></Object>'
                '</Object></Object>' % (browser, page, edit, edit))
    others = "".join(chain("b%d" % i, "p%d" % i, "e%d" % i) for i in range(CHAINS - 1))
    return '<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">%s%s</Root>' % (others, chain("b", "p", "e"))


def best_per_call(step):
    best = float("inf")
    for _ in range(ROUNDS):
        start = time.perf_counter()
        for _ in range(CALLS):
            step()
        best = min(best, (time.perf_counter() - start) / CALLS)
    return best


def main():
    folder = tempfile.mkdtemp(prefix="bench-objects-")
    # Registered before vlcom is loaded, so it runs after the package has shut down.
    atexit.register(shutil.rmtree, folder, True)
    os.makedirs(folder + "/Config")
    os.makedirs(folder + "/log")
    os.makedirs(folder + "/run", mode=0o700)
    os.symlink(os.path.join(STAGE, "rc"), folder + "/rc")
    for name in ("FerrundBench.so", "BenchChain.so"):
        shutil.copy(os.path.join(BUILD, "bench", name), folder)
    with open(folder + "/Config/Config.xml", "w") as f:
        f.write(CONFIG)
    with open(folder + "/steps.xml", "w") as f:
        f.write(library())
    open(folder + "/steps.py", "w").close()
    os.environ.update(VL_REGISTRY_FILE=folder + "/registry.json", VL_RUNTIME_DIR=folder + "/run")
    for name in ("FerrundBench.so", "BenchChain.so"):
        subprocess.run([os.path.join(STAGE, "regsvr"), os.path.join(folder, name)], check=True,
                       capture_output=True)

    import vlcom
    root = vlcom.Dispatch("Ferrund.FerrundCom")
    root.SetProjectID("1")
    root.SetUserID("1")
    root.SetNodeID("1")
    root.LoadObjectLib(folder + "/steps.py")
    bare = vlcom.Dispatch("VlBench.Chain")

    def package_step():
        root.Browser("b").Page("p").WebEdit("e").Set("x")

    def bare_step():
        bare.Child("b").Child("p").Child("e").Set("x")

    package_step()
    bare_step()
    package = best_per_call(package_step)
    baseline = best_per_call(bare_step)
    print("package chain %.1f us, bare chain %.1f us" % (package * 1e6, baseline * 1e6))
    print("RATIO objects_step %.2f goal 3" % (package / baseline))


if __name__ == "__main__":
    sys.exit(main())
