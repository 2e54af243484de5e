"""The demo case's steps written by hand for Python+Selenium: the same pages, the same
values, the same checks, in one headed Chromium started by chromedriver.

    demo_selenium.py SERVICE_URL

Exits 0 when every check held; a failed check raises and ends it non-zero."""
import os
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.ui import WebDriverWait

# The switches every Chromium start of the workbench carries, so both browsers start alike.
SWITCHES = [
    "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-default-apps",
    "--disable-domain-reliability", "--disable-client-side-phishing-detection", "--disable-breakpad",
    "--no-pings", "--metrics-recording-only", "--password-store=basic", "--start-maximized",
]


def check_text(driver, xpath, expected):
    text = driver.find_element(By.XPATH, xpath).text.strip()
    if text != expected:
        raise AssertionError("%s reads %r, not %r" % (xpath, text, expected))
    return text


def set_value(driver, xpath, value):
    element = driver.find_element(By.XPATH, xpath)
    driver.execute_script("arguments[0].value = arguments[1];", element, value)


def click(driver, xpath):
    ActionChains(driver).move_to_element(driver.find_element(By.XPATH, xpath)).click().perform()


def exists(driver, xpath, seconds):
    WebDriverWait(driver, seconds).until(expected_conditions.presence_of_element_located((By.XPATH, xpath)))


def main():
    base = sys.argv[1].rstrip("/")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for switch in SWITCHES:
        options.add_argument(switch)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        # Log in
        driver.get(base + "/demo/login.html")
        set_value(driver, "//input[@id='username']", "tester")
        set_value(driver, "//input[@id='password']", "secret")
        click(driver, "//button[@id='login']")
        exists(driver, "//h1[@id='greeting']", 10)
        check_text(driver, "//h1[@id='greeting']", "Welcome, tester")
        greeting = driver.find_element(By.XPATH, "//h1[@id='greeting']").text
        click(driver, "//a[@id='next']")
        # Pick from the list
        Select(driver.find_element(By.XPATH, "//select[@id='fruit']")).select_by_visible_text("Banana")
        click(driver, "//button[@id='add']")
        check_text(driver, "//span[@id='count']", "1")
        click(driver, "//a[@id='next']")
        # Read the orders table
        exists(driver, "//table[@id='orders']", 10)
        check_text(driver, "//td[@id='total']", "7")
        click(driver, "//a[@id='next']")
        # Write a note in a frame
        driver.switch_to.frame(driver.find_element(By.XPATH, "//iframe[@id='content']"))
        set_value(driver, "//input[@id='note']", "note-%012d" % os.getpid())
        click(driver, "//button[@id='save']")
        check_text(driver, "//p[@id='saved']", "Saved")
        driver.switch_to.default_content()
        click(driver, "//a[@id='next']")
        # Answer a dialog
        click(driver, "//button[@id='delete']")
        WebDriverWait(driver, 10).until(expected_conditions.alert_is_present()).accept()
        check_text(driver, "//p[@id='result']", "Deleted")
        if driver.title != "Demo dialog":
            raise AssertionError("the last page is %r" % driver.title)
        print("greeting: %s" % greeting)
    finally:
        driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
