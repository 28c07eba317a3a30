// schema installer
