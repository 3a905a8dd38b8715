return {rewardCheckCount = 9, didRateApp = true, firstRun = false
